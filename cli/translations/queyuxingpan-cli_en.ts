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
    <name>ImportCommand</name>
    <message numerus="yes">
        <source>import %1: %n keyword(s) from %2</source>
        <translation>
            <numerusform>import %1: %n keyword from %2</numerusform>
            <numerusform>import %1: %n keywords from %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImportData</name>
    <message numerus="yes">
        <source>%n value(s) could not be read and count as missing: %1</source>
        <translation>
            <numerusform>%n value could not be read and counts as missing: %1</numerusform>
            <numerusform>%n values could not be read and count as missing: %1</numerusform>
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
    <name>RadarWriter</name>
    <message numerus="yes">
        <source>%n run(s) compared: %1 … %2
</source>
        <translation>
            <numerusform>%n run compared: %1 … %2
</numerusform>
            <numerusform>%n runs compared: %1 … %2
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>over %n query(s) that every one of them answered</source>
        <translation>
            <numerusform>over %n query that every one of them answered</numerusform>
            <numerusform>over %n queries that every one of them answered</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n query(s) answered by only some of them left out</source>
        <translation>
            <numerusform>; %n query answered by only some of them left out</numerusform>
            <numerusform>; %n queries answered by only some of them left out</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n run(s) of these names made with other options left out
</source>
        <translation>
            <numerusform>%n run of these names made with other options left out
</numerusform>
            <numerusform>%n runs of these names made with other options left out
</numerusform>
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
    <message numerus="yes">
        <source>%1 of %2 units, coverage %3 of the %5 of %n keywords (%4), words chosen by %5
</source>
        <translation>
            <numerusform>%1 of %2 units, coverage %3 of the %5 of %n keyword (%4), words chosen by %5
</numerusform>
            <numerusform>%1 of %2 units, coverage %3 of the %5 of %n keywords (%4), words chosen by %5
</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WatchAlerts</name>
    <message numerus="yes">
        <source>Watch &quot;%1&quot;: %n alert(s)</source>
        <translation>
            <numerusform>Watch &quot;%1&quot;: %n alert</numerusform>
            <numerusform>Watch &quot;%1&quot;: %n alerts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> (and %n more)</source>
        <translation>
            <numerusform> (and %n more)</numerusform>
            <numerusform> (and %n more)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WatchRunner</name>
    <message numerus="yes">
        <source>watch &quot;%1&quot; waited %n minutes for another run to end; it runs at the next check</source>
        <translation>
            <numerusform>watch &quot;%1&quot; waited %n minute for another run to end; it runs at the next check</numerusform>
            <numerusform>watch &quot;%1&quot; waited %n minutes for another run to end; it runs at the next check</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WatchScheduleCommand</name>
    <message numerus="yes">
        <source>the watches are checked every %n minutes: %1</source>
        <translation>
            <numerusform>the watches are checked every minute: %1</numerusform>
            <numerusform>the watches are checked every %n minutes: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>every %n minutes: %1</source>
        <translation>
            <numerusform>every minute: %1</numerusform>
            <numerusform>every %n minutes: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WatchTexts</name>
    <message numerus="yes">
        <source>every %n hours</source>
        <translation>
            <numerusform>every %n hour</numerusform>
            <numerusform>every %n hours</numerusform>
        </translation>
    </message>
</context>
</TS>
