/*
 * Loads a word list into a plain text box and writes it back when 保存 is pressed. The constructor
 * reads the file once, and save() works from the box alone. The dialog closes as accepted only
 * after save() returns true; a failed save leaves it open with the typed text and shows the reason
 * in red.
 */
#include "WordListEditor.h"

#include "LineList.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace queyu {

WordListEditor::WordListEditor(const QString &title, const QString &path, QWidget *parent)
    : QDialog(parent)
    , m_path(QDir::fromNativeSeparators(path))
{
    setWindowTitle(title);
    auto *where = new QLabel(
        QStringLiteral("%1\n每行一个词，# 开头的行是注释").arg(QDir::toNativeSeparators(m_path)),
        this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("wordListEdit"));
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly))
        m_edit->setPlainText(decodeUtf8OrGbk(file.readAll()).value_or(QString()));
    m_problem = new QLabel(this);
    m_problem->setStyleSheet(QStringLiteral("color: #c00000"));
    m_problem->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("保存"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(where);
    layout->addWidget(m_edit);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    resize(420, 480);
}

bool WordListEditor::save()
{
    QString text = m_edit->toPlainText();
    // Ends the last line, so "枸杞" is saved as "枸杞\n"; an empty box gives an empty file, not one
    // with a blank line.
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(m_path);
    // QSaveFile writes to a temporary file and replaces the list only in commit(), so a failure at
    // any of the three steps leaves the old list in place.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    m_problem->setText(QStringLiteral("无法保存：%1").arg(file.errorString()));
    m_problem->show();
    return false;
}

} // namespace queyu
