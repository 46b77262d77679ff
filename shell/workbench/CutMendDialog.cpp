/*
 * Shows a keyword in a read-only field and follows the selection in it: the add button is enabled
 * only while the selection holds more than white space. Accepting emits wordChosen() with the
 * trimmed selection and then closes the dialog; cancelling closes it without the signal.
 */
#include "CutMendDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace queyu {

CutMendDialog::CutMendDialog(const QString &keyword, const QStringList &words, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("修正分词"));
    auto *cut
        = new QLabel(QStringLiteral("现在的分词：%1").arg(words.join(QStringLiteral(" | "))), this);
    cut->setObjectName(QStringLiteral("cutLabel"));
    // Keeps words that look like markup from being rendered as rich text.
    cut->setTextFormat(Qt::PlainText);
    cut->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *hint = new QLabel(
        QStringLiteral("在下面选中应当连成一个词的字（品牌、型号、品名），再点“加入我的词典”："),
        this);
    hint->setWordWrap(true);
    m_keyword = new QLineEdit(keyword, this);
    m_keyword->setObjectName(QStringLiteral("keywordEdit"));
    // A read-only field still lets text be selected, so the word handed on is always a piece of
    // the keyword.
    m_keyword->setReadOnly(true);
    auto *buttons = new QDialogButtonBox(this);
    m_add = buttons->addButton(QStringLiteral("加入我的词典"), QDialogButtonBox::AcceptRole);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_add->setEnabled(false);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(m_keyword, &QLineEdit::selectionChanged, this,
        [this] { m_add->setEnabled(!m_keyword->selectedText().trimmed().isEmpty()); });
    // The button box only reports the click; the dialog closes through accept() here, after the
    // slots connected directly to wordChosen() have run.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const QString word = m_keyword->selectedText().trimmed();
        if (word.isEmpty())
            return;
        emit wordChosen(word);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cut);
    layout->addWidget(hint);
    layout->addWidget(m_keyword);
    layout->addWidget(buttons);
    resize(460, 150);
}

} // namespace queyu
