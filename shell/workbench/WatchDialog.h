#pragma once

#include "AlertRules.h"
#include "Watch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace queyu {

// 添加 or 编辑 a watch in the 监控 panel: its name, item names (one a line), schedule (每天 at
// given times or 每隔 N 小时), weekdays, mining depth and what it alerts on (提醒). The watch's
// other mining options and its robot stay as they are (the command line sets them).
class WatchDialog : public QDialog
{
    Q_OBJECT
public:
    // Edits watch (a new one when its id is 0).
    explicit WatchDialog(
        const Watch &watch, const AlertRules &rules = {}, QWidget *parent = nullptr);

    // The watch as the dialog has it; valid once accept() let the dialog close.
    Watch watch() const { return m_watch; }
    AlertRules alertRules() const { return m_rules; }

    void accept() override;

    QLineEdit *nameEdit() const { return m_name; }
    QPlainTextEdit *namesEdit() const { return m_names; }
    QComboBox *kindBox() const { return m_kind; }
    QLineEdit *timesEdit() const { return m_times; }
    QSpinBox *hoursBox() const { return m_hours; }
    QSpinBox *depthBox() const { return m_depth; }
    QCheckBox *weekdayBox(int day) const { return m_weekdays[day - 1]; }
    QLabel *problemLabel() const { return m_problem; }
    QCheckBox *alertNewBox() const { return m_alertNew; }
    QLineEdit *alertWordsEdit() const { return m_alertWords; }
    QCheckBox *alertRootBox() const { return m_alertRoot; }
    QLineEdit *alertDropsEdit() const { return m_alertDrops; }

private:
    Watch m_watch;
    AlertRules m_rules;
    QCheckBox *m_alertNew = nullptr;
    QLineEdit *m_alertWords = nullptr;
    QCheckBox *m_alertRoot = nullptr;
    QLineEdit *m_alertDrops = nullptr;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_names = nullptr;
    QComboBox *m_kind = nullptr;
    QLineEdit *m_times = nullptr;
    QSpinBox *m_hours = nullptr;
    QSpinBox *m_depth = nullptr;
    QCheckBox *m_weekdays[7] = {};
    QLabel *m_problem = nullptr;
};

} // namespace queyu
