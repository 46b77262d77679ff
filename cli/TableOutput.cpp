#include "TableOutput.h"

#include "Terminal.h"

namespace queyu {

TableOutputStart tableOutputStart(const QString &outputPath, const FormulaGuard &guard, bool csv)
{
    TableOutputStart output;
    output.target = inspectOutput(outputPath);
    output.options.guardFormulas = guard.guards(output.target);
    output.options.escapeControls = outputPath.isEmpty() && Terminal::stdoutIsTerminal();
    if (csv)
        output.start = csvFileStart(output.target);
    return output;
}

} // namespace queyu
