<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CutCommand</name>
    <message numerus="yes">
        <source>added %n word(s) to %1: %2</source>
        <translation>
            <numerusform>added %n word to %1: %2</numerusform>
            <numerusform>added %n words to %1: %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryDiffWriter</name>
    <message numerus="yes">
        <source>%n query(s) not answered in run %1: not compared
</source>
        <translation>
            <numerusform>%n query not answered in run %1: not compared
</numerusform>
            <numerusform>%n queries not answered in run %1: not compared
</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MineCommand</name>
    <message numerus="yes">
        <source>%1; stopped after %2 of %n queries</source>
        <translation>
            <numerusform>%1; stopped after %2 of %n query</numerusform>
            <numerusform>%1; stopped after %2 of %n queries</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TitleCommand</name>
    <message numerus="yes">
        <source>%1 of %2 units, coverage %3 of the heat of %n keywords (%4)
</source>
        <translation>
            <numerusform>%1 of %2 units, coverage %3 of the heat of %n keyword (%4)
</numerusform>
            <numerusform>%1 of %2 units, coverage %3 of the heat of %n keywords (%4)
</numerusform>
        </translation>
    </message>
</context>
</TS>
