#pragma once

#include <QSize>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;

namespace queyu {

class KeywordTable;

// The controls of the 长尾挖掘 page: every one a child of the page itself, placed for a page of
// the main window, with its Chinese caption and tooltip, and named after its member
// ("c.startButton"). They do nothing until the page connects them.
// The highest query limit the page offers.
inline constexpr int kMaxQueriesOnPage = 100'000;

struct MiningPageControls
{
    QLabel *namesLabel = nullptr;
    QPlainTextEdit *namesEdit = nullptr;
    QPushButton *importButton = nullptr;
    QLabel *maxQueriesLabel = nullptr;
    QSpinBox *maxQueriesBox = nullptr; // the most queries a run sends, as --max-queries
    QLabel *expandLabel = nullptr;
    QCheckBox *lettersBox = nullptr;
    QCheckBox *digitsBox = nullptr;
    QCheckBox *modifiersBox = nullptr;
    QCheckBox *suffixBox = nullptr; // its caption and tooltip say what suffix file is loaded
    QLineEdit *suffixEdit = nullptr;
    QPushButton *suffixButton = nullptr;
    QLabel *depthLabel = nullptr;
    QSpinBox *depthBox = nullptr;
    QLabel *politenessLabel = nullptr; // its text says the page's politeness
    QPushButton *startButton = nullptr;
    QPushButton *stopButton = nullptr;
    QPushButton *resumeButton = nullptr; // hidden until there is a run to continue
    // Queries done of planned while a run goes on and after it. Before a run, and between runs a
    // moment after the names or options change, it shows the plan: the queries of the first
    // level against the limit, the whole sentence on hover (MiningRun::planText()).
    QProgressBar *progressBar = nullptr;
    // Shows what the page says, in two lines at most; the whole text is its tooltip.
    QLabel *statusLabel = nullptr;
    KeywordTable *keywordTable = nullptr; // placed by placeKeywordTable()
};

// Makes the controls on page, in the order the focus goes through them; depthBox takes 0 to
// maxDepth, maxQueriesBox 1 to kMaxQueriesOnPage. The tooltip of modifiersBox names the user's list
// of modifiers, which is made from the shipped one when missing.
MiningPageControls makeMiningPageControls(QWidget *page, int maxDepth);

// Places the keyword table over the rest of a page of pageSize, below the status line.
void placeKeywordTable(const MiningPageControls &c, QSize pageSize);

} // namespace queyu
