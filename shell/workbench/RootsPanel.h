#pragma once

#include "LinkOpener.h"
#include "RootWords.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;

namespace queyu {

class RootWordModel;

// The root words (词根) of the shown run: their table, sorted by a click on a column, its
// export to CSV and Excel, the buttons that open the user's dictionary and stop list for
// editing, and beside the table the room of the roots chart and the title builder.
class RootsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit RootsPanel(QWidget *parent = nullptr);

    void setTable(RootWordTable table);
    const RootWordTable &rootWords() const;
    // Files are named after name (the run's first name).
    void setExportName(const QString &name) { m_exportName = name; }
    void setLinkOpener(LinkOpener opener) { m_openLink = std::move(opener); }

    // Write the root words (every one, hottest first) to path; say how it went (said()).
    bool exportCsv(const QString &path);
    bool exportXlsx(const QString &path);

    QTableView *table() const { return m_table; }
    QSplitter *splitter() const { return m_splitter; }
    QPushButton *dictionaryButton() const { return m_dictionaryButton; }
    QPushButton *stopWordsButton() const { return m_stopWordsButton; }
    QPushButton *csvButton() const { return m_csvButton; }
    QPushButton *xlsxButton() const { return m_xlsxButton; }
    // Where the roots chart and the title builder go.
    QWidget *chartPlace() const { return m_chartPlace; }
    QWidget *titlePlace() const { return m_titlePlace; }

signals:
    // A root word was clicked.
    void rootChosen(const QString &word);
    void editDictionary();
    void editStopWords();
    void said(const QString &text);

private:
    QString exportTo(const QString &path, bool xlsx);

    RootWordModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QString m_exportName;
    LinkOpener m_openLink = openWithDesktop;
    QTableView *m_table = nullptr;
    QSplitter *m_splitter = nullptr;
    QLabel *m_countLabel = nullptr;
    QPushButton *m_dictionaryButton = nullptr;
    QPushButton *m_stopWordsButton = nullptr;
    QPushButton *m_csvButton = nullptr;
    QPushButton *m_xlsxButton = nullptr;
    QWidget *m_chartPlace = nullptr;
    QWidget *m_titlePlace = nullptr;
};

} // namespace queyu
