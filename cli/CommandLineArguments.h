#pragma once

#include <QByteArray>
#include <QList>
#include <QStringView>

namespace queyu {

// The program's arguments as bytes, the first being the program's name.
namespace CommandLineArguments {

// On POSIX systems argv as the system passed it. On Windows the wide command line
// (CommandLineToArgvW of GetCommandLineW) turned into bytes by utf8Bytes, so that every character
// arrives whatever the system's ANSI code page is; argv there holds only what that code page
// can show.
QList<QByteArray> read(int argc, char *argv[]);

// UTF-16 text as UTF-8 bytes, where a lone surrogate becomes the three bytes that encode its
// value. Those bytes are not UTF-8, so a Windows argument holding one is refused by the same check
// that refuses an argument of invalid UTF-8 on other systems.
QByteArray utf8Bytes(QStringView text);

} // namespace CommandLineArguments

} // namespace queyu
