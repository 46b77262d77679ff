#pragma once

class QCoreApplication;

namespace queyu {

// Makes the window Chinese wherever its texts do not come from its own code, whatever the
// system's language: the window is a Chinese program everywhere.
//  - Qt's own texts (edit boxes' context menus, the buttons of file and message dialogs), from
//    Debian's qtbase_zh_CN.qm, and the few it leaves in English (the file dialog's 文件夹) from
//    the program's own queyuxingpan-qt_zh_CN.qm;
//  - the libraries' messages that the window shows (a history file it cannot read, a word list
//    it cannot save), from the program's own Chinese translation.
// Both are carried in the program's resources; the translators belong to application. False
// when one could not be loaded (its texts then stay English).
bool installChineseTranslations(QCoreApplication &application);

} // namespace queyu
