#pragma once

#include "LinkOpener.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

namespace queyu {

// Where an export named after name is proposed: in the folder used last (the documents folder
// the first time), as "name-20261214.csv" or ".xlsx"; "关键词" when name is empty.
QString suggestedExportPath(const QString &name, bool xlsx);

// Writes bytes to path, replacing the file only once all of it is written; the reason when that
// fails, else an empty text.
QString writeWholeFile(const QString &path, const QByteArray &bytes);

// 导出 CSV / 导出 Excel of a table of the window: asks where, window-modal over parent with Qt's
// own dialog, under suggestedExportPath(name, xlsx), adding the extension when none was typed;
// then save(path) writes the file and returns what it did ("已导出 53 行"), or an empty text when
// it failed (and said why itself). After a success the folder is remembered for the next export
// and a box offers to open it with opener; cannotOpen(text) is called when that fails. Returns
// at once.
void chooseExport(QWidget *parent, const QString &title, const QString &name, bool xlsx,
    std::function<QString(const QString &)> save, LinkOpener opener,
    std::function<void(const QString &)> cannotOpen);

} // namespace queyu
