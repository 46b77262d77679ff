#pragma once

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QString>
#include <QTreeView>

namespace queyu::test {

// What Qt's own file dialog shows in its type column for the entry called name in the folder it
// shows; empty while the folder is still being read, or when there is no such entry (or the
// dialog is the desktop's own).
inline QString fileDialogTypeOf(const QFileDialog &dialog, const QString &name)
{
    const auto *files = dialog.findChild<QTreeView *>();
    if (!files)
        return {};
    const QAbstractItemModel *model = files->model();
    const QModelIndex root = files->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        if (model->index(row, 0, root).data().toString() == name)
            return model->index(row, 2, root).data().toString();
    }
    return {};
}

} // namespace queyu::test
