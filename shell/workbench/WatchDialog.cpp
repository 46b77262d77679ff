/*
 * Lets the user fill in a watch and its alert rules, and checks them when Ok is pressed. The
 * constructor keeps a copy of both and loads the widgets from what it was given; accept() reads
 * the widgets back into local values and replaces the copies only when it found no problem. Until
 * then the dialog stays open with the first problem shown, and Cancel leaves the copies as they
 * came. Small helpers convert between the mining options or typed lists and the values the widgets
 * hold.
 */
#include "WatchDialog.h"

#include "MiningOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace queyu {

namespace {

// The value of --depth among a watch's options; the default when it has none.
int depthOf(const QStringList &options)
{
    // The last --depth counts: "--depth 2 --depth 4" gives 4. One with nothing after it gives the
    // default, and a value that is no number reads as 0.
    const qsizetype at = options.lastIndexOf(QStringLiteral("--depth"));
    return at >= 0 && at + 1 < options.size() ? options[at + 1].toInt() : kDefaultMiningDepth;
}

// Takes out every --depth with its value before adding the new one, so the result holds at most
// one. The default depth is not written at all, which depthOf() reads back as the default.
QStringList withDepth(QStringList options, int depth)
{
    // The count is capped at what is left of the list: a --depth in the last place has no value to
    // remove with it.
    for (qsizetype at; (at = options.indexOf(QStringLiteral("--depth"))) >= 0;)
        options.remove(at, qMin<qsizetype>(2, options.size() - at));
    if (depth != kDefaultMiningDepth)
        options += {QStringLiteral("--depth"), QString::number(depth)};
    return options;
}

// The words of a list typed in one line: separated by commas, full-width or not.
QStringList splitList(const QString &text)
{
    // Blank pieces are dropped, so doubled or trailing commas do no harm: "红，,蓝、" gives 红 and 蓝.
    QStringList items;
    for (const QString &item : text.split(QRegularExpression(QStringLiteral("[,，、]"))))
        if (!item.trimmed().isEmpty())
            items.append(item.trimmed());
    return items;
}

} // namespace

WatchDialog::WatchDialog(const Watch &watch, const AlertRules &rules, QWidget *parent)
    : QDialog(parent)
    , m_watch(watch)
    , m_rules(rules)
{
    setWindowTitle(watch.id == 0 ? QStringLiteral("添加监控") : QStringLiteral("编辑监控"));
    m_name = new QLineEdit(watch.name, this);
    m_names = new QPlainTextEdit(watch.names.join(u'\n'), this);
    m_names->setPlaceholderText(QStringLiteral("每行一个宝贝名称"));
    m_kind = new QComboBox(this);
    m_kind->addItems({QStringLiteral("每天"), QStringLiteral("每隔")});
    m_times = new QLineEdit(this);
    m_times->setPlaceholderText(QStringLiteral("09:00,18:30"));
    m_hours = new QSpinBox(this);
    m_hours->setRange(1, WatchSchedule::kMaxHours);
    m_hours->setSuffix(QStringLiteral(" 小时"));
    const WatchSchedule &schedule = watch.schedule;
    // A new watch (id 0) opens as 每天, whatever kind its schedule has.
    if (schedule.kind() == WatchSchedule::Kind::Every && watch.id != 0) {
        m_kind->setCurrentIndex(1);
        m_hours->setValue(schedule.hours());
    } else {
        QStringList times;
        for (const QTime time : schedule.times())
            times.append(time.toString(QStringLiteral("HH:mm")));
        m_times->setText(times.isEmpty() ? QStringLiteral("09:00") : times.join(u','));
        // Fills the box while it is hidden, so that switching to 每隔 starts from 6 hours and not
        // from the range's minimum.
        m_hours->setValue(6);
    }
    auto *when = new QHBoxLayout;
    when->addWidget(m_kind);
    when->addWidget(m_times, 1);
    when->addWidget(m_hours);
    const auto showKind = [this] {
        m_times->setVisible(m_kind->currentIndex() == 0);
        m_hours->setVisible(m_kind->currentIndex() == 1);
    };
    connect(m_kind, &QComboBox::currentIndexChanged, this, showKind);
    // The signal comes only when the index changes, so this first call sets which box shows for
    // the kind already chosen.
    showKind();

    auto *days = new QHBoxLayout;
    const QString names[7] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
        QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
    for (int day = 1; day <= 7; ++day) {
        m_weekdays[day - 1] = new QCheckBox(names[day - 1], this);
        // Monday is bit 0 and Sunday bit 6: a mask of 33 (1 + 32) ticks 一 and 六. accept() builds
        // the mask the same way.
        m_weekdays[day - 1]->setChecked(schedule.weekdays() & (1 << (day - 1)));
        days->addWidget(m_weekdays[day - 1]);
    }
    m_depth = new QSpinBox(this);
    m_depth->setRange(0, 5);
    m_depth->setValue(depthOf(watch.options));
    m_alertNew = new QCheckBox(QStringLiteral("任何新词"), this);
    m_alertNew->setChecked(rules.anyNew);
    m_alertRoot = new QCheckBox(
        QStringLiteral("最热的 %1 个词根中出现新词根").arg(AlertRules::kHotRoots), this);
    m_alertRoot->setChecked(rules.newRoot);
    m_alertWords = new QLineEdit(rules.words.join(QStringLiteral("，")), this);
    m_alertWords->setPlaceholderText(QStringLiteral("新词含有这些词时提醒，用逗号隔开"));
    QStringList drops;
    // Written in the form accept() parses again: place 20 gives "关键词@20", and a place of 0 leaves
    // the keyword alone.
    for (const AlertDrop &drop : rules.drops)
        drops.append(drop.place > 0 ? QStringLiteral("%1@%2").arg(drop.keyword).arg(drop.place)
                                    : drop.keyword);
    m_alertDrops = new QLineEdit(drops.join(QStringLiteral("，")), this);
    m_alertDrops->setPlaceholderText(
        QStringLiteral("这些词消失或跌出名次时提醒：关键词@名次，用逗号隔开"));
    auto *alertBoxes = new QHBoxLayout;
    alertBoxes->addWidget(m_alertNew);
    alertBoxes->addWidget(m_alertRoot);
    alertBoxes->addStretch(1);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    // Ok runs the checks in accept() first, so pressing it does not by itself close the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &WatchDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WatchDialog::reject);

    // The form takes over the layouts made above without a parent: when, days and alertBoxes.
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("名称"), m_name);
    form->addRow(QStringLiteral("宝贝名称"), m_names);
    form->addRow(QStringLiteral("运行"), when);
    form->addRow(QStringLiteral("星期"), days);
    form->addRow(QStringLiteral("挖掘深度"), m_depth);
    form->addRow(QStringLiteral("提醒"), alertBoxes);
    form->addRow(QStringLiteral("含词新词"), m_alertWords);
    form->addRow(QStringLiteral("关注的词"), m_alertDrops);
    form->addRow(m_problem);
    form->addRow(buttons);
}

void WatchDialog::accept()
{
    // Starts from the stored watch, so what has no widget here, such as its id, is carried over.
    Watch watch = m_watch;
    watch.name = m_name->text().trimmed();
    QString problem = Watch::nameProblem(watch.name);
    watch.names.clear();
    for (const QString &line : m_names->toPlainText().split(u'\n')) {
        if (!line.trimmed().isEmpty())
            watch.names.append(line.trimmed());
    }
    // Each check sets problem only while it is empty, so the user sees the first one, in the order
    // name, item names, weekdays, times, watched words.
    if (problem.isEmpty() && watch.names.isEmpty())
        problem = QStringLiteral("请填写至少一个宝贝名称");
    int weekdays = 0;
    for (int day = 1; day <= 7; ++day) {
        if (m_weekdays[day - 1]->isChecked())
            weekdays |= 1 << (day - 1);
    }
    if (problem.isEmpty() && weekdays == 0)
        problem = QStringLiteral("请至少选一天");
    if (m_kind->currentIndex() == 0) {
        const std::optional<QList<QTime>> times = WatchSchedule::parseTimes(m_times->text());
        if (problem.isEmpty() && !times)
            problem = QStringLiteral("时间写作 HH:MM（00:00 到 23:59），多个用逗号隔开");
        // Times that did not parse become an empty list here; problem is set by then, so this
        // schedule is never stored.
        watch.schedule = WatchSchedule::daily(times.value_or(QList<QTime>()), weekdays);
    } else {
        watch.schedule = WatchSchedule::every(m_hours->value(), weekdays);
    }
    watch.options = withDepth(watch.options, m_depth->value());
    AlertRules rules;
    rules.anyNew = m_alertNew->isChecked();
    rules.newRoot = m_alertRoot->isChecked();
    rules.words = splitList(m_alertWords->text());
    for (const QString &item : splitList(m_alertDrops->text())) {
        const std::optional<AlertDrop> drop = AlertRules::parseDrop(item);
        // An item that does not parse is named in the message, and the loop goes on to the rest.
        if (!drop && problem.isEmpty())
            problem = QStringLiteral("关注的词写作 关键词 或 关键词@名次（名次从 1 起），不是“%1”")
                          .arg(item);
        if (drop)
            rules.drops.append(*drop);
    }
    if (!problem.isEmpty()) {
        m_problem->setText(problem);
        return;
    }
    // Both copies are replaced together and before the dialog closes, so a caller reading them
    // after acceptance gets the checked values.
    m_watch = watch;
    m_rules = rules;
    QDialog::accept();
}

} // namespace queyu
