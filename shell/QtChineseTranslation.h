#pragma once

class QCoreApplication;

namespace queyu {

// Makes Qt's own texts Chinese (edit boxes' context menus, the buttons of file and message
// dialogs), whatever the system's language: the window is a Chinese program everywhere. The
// translation, Debian's qtbase_zh_CN.qm, is carried in the program's resources; the translator
// belongs to application. False when it could not be loaded (Qt's texts then stay English).
bool installQtChineseTranslation(QCoreApplication &application);

} // namespace queyu
