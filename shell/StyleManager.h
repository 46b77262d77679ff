#pragma once

#include <QMap>
#include <QString>

namespace queyu {

// The window styles built into the program, and applying one of them to the whole application.
class StyleManager
{
public:
    // Name of each built-in style and the resource path of its style sheet.
    using StyleTable = QMap<QString, QString>;

    // The styles that come with the program; "Emerald Light Slate" among them.
    static StyleTable builtInStyles();

    // Applies the style called name (exact spelling) from styles to the application and returns
    // true. When there is no such style, or its sheet cannot be read, nothing changes and it
    // returns false, after showing a modal error box "Style '<name>' not found" with a Close
    // button when showErrorDialog is set. Needs a QApplication.
    static bool trySetStyle(const QString &name, bool showErrorDialog = true,
        const StyleTable &styles = builtInStyles());
};

} // namespace queyu
