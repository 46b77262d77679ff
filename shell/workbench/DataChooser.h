#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QPushButton;

namespace queyu {

// The seller's own numbers beside a run: a choice 数据 of the imports kept in the history (无
// for none) and 导入数据…, which reads an analytics export and keeps it there.
class DataChooser : public QWidget
{
    Q_OBJECT
public:
    explicit DataChooser(QWidget *parent = nullptr);

    // The history the imports are kept in; lists them.
    void setHistoryPath(const QString &path);
    // Lists the imports again, keeping the one chosen when it is still there.
    void refresh();
    // The import chosen; 0 for none.
    qint64 chosenImport() const;
    // Reads the export at path and keeps it in the history (the names it belongs to: those of
    // the history's runs that its keywords hold), then chooses it. Says how it went (said());
    // false when the file was refused or the history could not be written, and then nothing
    // is kept.
    bool importFile(const QString &path);

    QComboBox *box() const { return m_box; }
    QPushButton *importButton() const { return m_importButton; }

signals:
    // The import chosen changed (0: none).
    void chosen(qint64 importId);
    void said(const QString &text);

private:
    void choose(qint64 importId);

    QString m_historyPath;
    QComboBox *m_box = nullptr;
    QPushButton *m_importButton = nullptr;
};

} // namespace queyu
