#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace queyu {

// Where the window looks for a file to read first: the folder a file was chosen from last with
// chooseFileToOpen(), else the documents folder (the home folder when there is none), as the save
// dialog does; never the program's working folder.
QString folderToOpenFrom();

// 从文件导入… / 后缀文件…: asks for an existing file with Qt's own dialog, window-modal over
// parent, showing the files of filter, in folderToOpenFrom(). When one is chosen, its folder is
// remembered for the next time and open(path) is called. Returns at once.
void chooseFileToOpen(QWidget *parent, const QString &title, const QString &filter,
    std::function<void(const QString &)> open);

} // namespace queyu
