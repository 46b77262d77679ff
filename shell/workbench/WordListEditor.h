#pragma once

#include <QDialog>

class QPlainTextEdit;
class QLabel;

namespace queyu {

// Edits one of the user's word list files (one word a line, '#' starts a comment) in a window
// of its own: 保存 writes it as UTF-8, whole or not at all, and closes; accepted() follows a save.
class WordListEditor : public QDialog
{
    Q_OBJECT
public:
    // Edits the file at path (with the system's or Qt's separators); title names the list.
    WordListEditor(const QString &title, const QString &path, QWidget *parent = nullptr);

    QPlainTextEdit *edit() const { return m_edit; }
    // Writes the text to the file; false with the reason shown when it cannot.
    bool save();

private:
    QString m_path;
    QPlainTextEdit *m_edit = nullptr;
    QLabel *m_problem = nullptr;
};

} // namespace queyu
