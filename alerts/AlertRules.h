#pragma once

#include "KeywordRadar.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// A keyword a watch keeps an eye on: an alert when it is gone, or when its best place falls
// below place (0: only when gone).
struct AlertDrop
{
    QString keyword;
    int place = 0;

    bool operator==(const AlertDrop &) const = default;
};

// What a watch alerts on after a run: any new keyword; a new keyword holding one of words; a
// new root word among the hottest; a keyword of drops gone or fallen below its place.
struct AlertRules
{
    static constexpr int kHotRoots = 20;

    bool anyNew = false;
    QStringList words;
    bool newRoot = false;
    QList<AlertDrop> drops;

    bool isEmpty() const { return !anyNew && words.isEmpty() && !newRoot && drops.isEmpty(); }
    bool operator==(const AlertRules &) const = default;

    // As kept in the history: a JSON object; and back (nullopt for text that is not one).
    QString toJson() const;
    static std::optional<AlertRules> fromJson(const QString &json);
    // "KW" or "KW@PLACE" as --alert-drop takes it; nullopt when it is neither.
    static std::optional<AlertDrop> parseDrop(const QString &text);
};

// Which rule an alert met.
enum class AlertReason { NewKeyword, NewWithWord, NewRoot, Gone, Fell };

// One thing that met a rule: the keyword or root word, and (for NewWithWord) the word it holds,
// (for Fell) its place now and the place it fell below.
struct AlertHit
{
    AlertReason reason = AlertReason::NewKeyword;
    QString name; // the item name the radar found it under
    QString text;
    QString word;
    int place = 0;
    int limit = 0;

    bool operator==(const AlertHit &) const = default;
};

// What meets a watch's rules after its latest run, name by name. window is the radar over the
// watch's runs (its roots not cut short: RadarOptions::roots large), lastTwo the radar over its
// latest two runs only, so that each hit is a change the latest run made and is raised once:
//  - a new keyword (with a word): New in window, listed in none of the runs before;
//  - a new root: held by no keyword before the latest run (heat 0 in each) and among the
//    kHotRoots hottest of the latest run of the roots window lists;
//  - a dropped keyword gone: listed in the run before, not in the latest (Vanished in lastTwo);
//    fallen: at or above its place in the run before, below it in the latest.
// Cannot fail.
QList<AlertHit> evaluateAlertRules(
    const Radar &window, const Radar &lastTwo, const AlertRules &rules);

} // namespace queyu
