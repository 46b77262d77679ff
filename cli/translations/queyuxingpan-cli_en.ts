<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
    <message numerus="yes">
        <source>
%1 new, %2 dropped, %3 moved, %4 in %n query(s)
</source>
        <translation>
            <numerusform>
%1 new, %2 dropped, %3 moved, %4 in %n query
</numerusform>
            <numerusform>
%1 new, %2 dropped, %3 moved, %4 in %n queries
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n count(s) changed</source>
        <translation>
            <numerusform>%n count changed</numerusform>
            <numerusform>%n counts changed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message numerus="yes">
        <source>wrote %n rows to %1</source>
        <translation>
            <numerusform>wrote %n row to %1</numerusform>
            <numerusform>wrote %n rows to %1</numerusform>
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
    <name>OptionReading</name>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TeamCommand</name>
    <message numerus="yes">
        <source>pushed %n run(s)</source>
        <translation>
            <numerusform>pushed %n run</numerusform>
            <numerusform>pushed %n runs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>pulled %n run(s)</source>
        <translation>
            <numerusform>pulled %n run</numerusform>
            <numerusform>pulled %n runs</numerusform>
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
