<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AnalysisInput</name>
    <message>
        <source>run %1 of %2 (%3)</source>
        <translation>运行 %1（%2，%3）</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>Analyse run ID (as &quot;history&quot; lists it) instead of the latest run of the names.</source>
        <translation>分析编号为 ID 的运行（即 &quot;history&quot; 列出的编号），
而不是这些名称最近的一次运行。</translation>
    </message>
    <message>
        <source>Analyse the rows of FILE, a tsv, csv or jsonl file written by this program, instead of the history.</source>
        <translation>分析 FILE 中的行（本程序写出的 tsv、
csv 或 jsonl 文件），而不是历史。</translation>
    </message>
    <message>
        <source>Read the history from FILE instead of %1.</source>
        <translation>从 FILE 读取历史，而不是 %1。</translation>
    </message>
    <message>
        <source>--%1 takes a file name, not an empty text</source>
        <translation>--%1 需要一个文件名，不能为空</translation>
    </message>
    <message>
        <source>--run takes a run id as &quot;history&quot; lists it, not %1</source>
        <translation>--run 需要 &quot;history&quot; 列出的运行编号，而不是 %1</translation>
    </message>
    <message>
        <source>--from reads a file instead of the history; give no names, --run or --database with it</source>
        <translation>--from 读取文件而不读历史；不能同时给出名称、--run 或 --database</translation>
    </message>
    <message>
        <source>--run chooses the run; give no names with it</source>
        <translation>--run 已选定运行；不能同时给出名称</translation>
    </message>
    <message>
        <source>%1 needs the names of a run, --run ID or --from FILE</source>
        <translation>%1 需要一次运行的宝贝名称、--run ID 或 --from FILE</translation>
    </message>
    <message>
        <source>there is no run %1 in %2</source>
        <translation>%2 中没有运行 %1</translation>
    </message>
    <message>
        <source>no run of these names answered a query in %1</source>
        <translation>%1 中没有哪次运行查询过这些名称并得到回复</translation>
    </message>
    <message>
        <source>Keep the words of FILE (one a line: brands, model numbers) whole, instead of the window&apos;s user dictionary.</source>
        <translation>切词时保持 FILE 中的词完整（每行一个：品牌、型号），代替窗口的“我的词典”。</translation>
    </message>
    <message>
        <source>Leave out the words of FILE (one a line) instead of the window&apos;s stop words.</source>
        <translation>不计 FILE 中的词（每行一个），代替窗口的停用词。</translation>
    </message>
    <message>
        <source>Analyse the keywords of this name of the run (default: the first name).</source>
        <translation>分析这次运行中这个名称的关键词（默认：第一个名称）。</translation>
    </message>
    <message>
        <source>Analyse the keywords of every name of the run together.</source>
        <translation>把这次运行所有名称的关键词放在一起分析。</translation>
    </message>
    <message>
        <source>--seed takes a name of the run, not an empty text</source>
        <translation>--seed 需要这次运行的一个名称，不能为空</translation>
    </message>
    <message>
        <source>--seed chooses one name, --whole-run every name; give one of them</source>
        <translation>--seed 选一个名称，--whole-run 选全部名称；只能给出其中一个</translation>
    </message>
    <message>
        <source>
Keywords: those of the latest run kept in the history that planned every name given
and answered a query (--run ID for another run), or the rows of a tsv, csv or jsonl
file this program wrote (--from FILE). Of a run of several names, one product at a
time: the keywords of the first name given (or the run&apos;s first name), --seed NAME for
another, --whole-run for all of them. Keywords with the same normal form (full-width
letters as half-width, capitals as small letters, white space collapsed) are one.

Heat: the service lists its suggestions in its own order of importance. A keyword&apos;s
heat is the sum, over the answers that listed it, of 1 / its place (first place 1,
second 0.5, third 0.33...). A root word&apos;s heat is the sum, over the listings of the
keywords holding it, of 1 / √place (1, 0.71, 0.58...), so that words most suggestions
share come first; a word gets none from the answers to a name&apos;s expansion whose suffix
holds it (推荐 from 连衣裙推荐). From the history every answer counts; a file holds each
keyword once, with its place in the answer that found it first. The count (次数) is the
service&apos;s number, summed as it gave it; the service does not say what it counts, so it
is not search volume.

Words: keywords are cut into words with a built-in dictionary, the shipped shop lexicon
and the user dictionary kept whole (the window&apos;s user-dict.txt, or --user-dict); stop
words (the window&apos;s stop-words.txt, else the shipped list: 的, 了...; or --stop-words)
are left out. Each word has its kinds: 品类, 品牌, 属性, 修饰, 营销 or 店铺 from the
lexicon, 违禁 for words that Chinese advertising law forbids in listings (最, 第一,
国家级...), 其他 for the rest.
</source>
        <translation>
关键词：历史中最近一次计划了所给全部名称并得到回复的运行的关键词（--run ID 选另一次），
或本程序写出的 tsv、csv、jsonl 文件中的行（--from FILE）。多个名称的运行一次只看一个
宝贝：默认是第一个所给名称（或这次运行的第一个名称）的关键词，--seed NAME 选另一个，
--whole-run 选全部。规范形式相同（全角字母作半角、大写作小写、空白合并）的关键词算一个。

热度：下拉词服务按它自己的重要程度排列建议。关键词的热度是列出它的每次回复中
1 / 名次之和（第 1 名 1，第 2 名 0.5，第 3 名 0.33……）。词根的热度是包含它的关键词
每次被列出时 1 / √名次之和（1、0.71、0.58……），这样大多数建议共有的词排在前面；
名称加后缀的查询（连衣裙推荐）的回复不给后缀里的词（推荐）热度。从历史读时每次回复
都算；文件中每个关键词只有一行，名次是最先找到它的那次回复中的名次。次数是服务给的
数字，按原样相加；服务没有说明它计的是什么，所以它不是搜索量。

词：关键词用内置词典切成词，内置电商词库和我的词典（窗口的 user-dict.txt，或
--user-dict）中的词保持完整；停用词（窗口的 stop-words.txt，没有时用内置的：的、
了……；或 --stop-words）不计。每个词带有类型：词库中的品类、品牌、属性、修饰、营销
或店铺，广告法禁用的词（最、第一、国家级……）为违禁，其余为其他。
</translation>
    </message>
    <message>
        <source>%1 has no keywords of the name %2; its names: %3</source>
        <translation>%1 中没有名称 %2 的关键词；其中的名称：%3</translation>
    </message>
    <message>
        <source>%1, name %2</source>
        <translation>%1，名称 %2</translation>
    </message>
</context>
<context>
    <name>CutCommand</name>
    <message>
        <source>Output format: text, tsv, csv, jsonl or xlsx (default text).</source>
        <translation>输出格式：text、tsv、csv、jsonl 或 xlsx（默认 text）。</translation>
    </message>
    <message>
        <source>Put a &apos; before csv cells that a spreadsheet would take for a formula.</source>
        <translation>在表格软件会当作公式的 csv 单元格前加一个 &apos;。</translation>
    </message>
    <message>
        <source>Write to FILE instead of standard output, replacing it when done.</source>
        <translation>写到 FILE 而不是标准输出，完成后再替换它。</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <source>The names of the run whose keywords to cut.</source>
        <translation>要切词的那次运行的名称。</translation>
    </message>
    <message>
        <source>--format takes one of %1, not %2</source>
        <translation>--format 只能是 %1 之一，而不是 %2</translation>
    </message>
    <message>
        <source>cannot write the workbook %1: %2</source>
        <translation>无法写入工作簿 %1：%2</translation>
    </message>
    <message>
        <source>Usage: %1 cut [options] NAME... | --run ID | --from FILE</source>
        <translation>用法：%1 cut [选项] NAME... | --run ID | --from FILE</translation>
    </message>
    <message>
        <source>
Lists every keyword with the words it is cut into, in order, as &quot;roots&quot; and &quot;title&quot;
count them (stop words left out, a word repeated kept once), in the keyword&apos;s own
spelling. The cut of a keyword depends only on the keyword and the word lists.
</source>
        <translation>
列出每个关键词和它切出的词，按顺序，和 &quot;roots&quot;、&quot;title&quot; 计数时一样（不计停用词，
重复的词只留一个），写法同关键词本身。一个关键词怎么切只取决于关键词和词表。
</translation>
    </message>
    <message>
        <source>
Formats:
  text   the keyword, a tab, the words joined by &quot; | &quot;
  tsv    columns keyword, words (the words joined by one space)
  csv    the same columns, as RFC 4180 says
  jsonl  {&quot;keyword&quot;: &quot;...&quot;, &quot;words&quot;: [&quot;...&quot;, ...]} a line
  xlsx   an Excel workbook with the same columns under 关键词, 分词 (needs --output)

Exit status: 0 listed; 2 bad command line, unreadable history, file or word list, or
no such run; 4 the output could not be written.

Examples:
  %1 cut 连衣裙
  %1 cut --from 连衣裙.tsv --format jsonl
  %1 cut 连衣裙 --user-dict 我的词典.txt --format xlsx --output 连衣裙-分词.xlsx
</source>
        <translation>
格式：
  text   关键词、一个制表符、用 &quot; | &quot; 连起来的词
  tsv    列 keyword、words（词之间用一个空格）
  csv    同样的列，按 RFC 4180
  jsonl  每行一个 {&quot;keyword&quot;: &quot;...&quot;, &quot;words&quot;: [&quot;...&quot;, ...]}
  xlsx   Excel 工作簿，同样的列，标题为 关键词、分词（需要 --output）

退出状态：0 已列出；2 命令行有误、历史、文件或词表无法读取，或没有这次运行；
4 无法写出输出。

示例：
  %1 cut 连衣裙
  %1 cut --from 连衣裙.tsv --format jsonl
  %1 cut 连衣裙 --user-dict 我的词典.txt --format xlsx --output 连衣裙-分词.xlsx
</translation>
    </message>
    <message>
        <source>List the new words the keywords suggest (strings they use as words that no dictionary has) instead of the cuts.</source>
        <translation>列出关键词里发现的新词（关键词当作词来用、但词典里没有的字串），而不是分词。</translation>
    </message>
    <message>
        <source>Add the words given (instead of names) to the user dictionary, or to --user-dict FILE.</source>
        <translation>把给出的词（代替名称）加入我的词典，或加入 --user-dict FILE。</translation>
    </message>
    <message>
        <source>--accept adds words to the user dictionary; give no --%1 with it</source>
        <translation>--accept 是把词加入我的词典；不要同时给出 --%1</translation>
    </message>
    <message>
        <source>--accept needs the words to add</source>
        <translation>--accept 需要给出要加入的词</translation>
    </message>
    <message>
        <source>--user-dict takes a file name, not an empty text</source>
        <translation>--user-dict 需要一个文件名，不能是空文本</translation>
    </message>
    <message>
        <source>--learn writes text, tsv, csv or jsonl, not xlsx</source>
        <translation>--learn 只输出 text、tsv、csv 或 jsonl，不输出 xlsx</translation>
    </message>
    <message>
        <source>cannot add to the user dictionary: %1</source>
        <translation>无法加入我的词典：%1</translation>
    </message>
    <message>
        <source>%1 has every word given already</source>
        <translation>%1 里已经有给出的每个词</translation>
    </message>
    <message numerus="yes">
        <source>added %n word(s) to %1: %2</source>
        <translation>
            <numerusform>已把 %n 个词加入 %1：%2</numerusform>
        </translation>
    </message>
    <message>
        <source>
New words (--learn): strings that the keywords use as words although no dictionary,
lexicon or user dictionary has them (brands, product lines, new product words). Each
distinct keyword counts once, with the text of the queries that listed it taken out
(every answer repeats its query). A string of 2 to 6 characters is proposed when at
least 3 keywords (and one in 10 000 of the keywords), listed by at least 3 queries, hold
it; when its parts occur together far more often than chance (cohesion: the least
pointwise mutual information over its splits, at least 2); and when the characters
before it and after it vary (freedom: the smaller branching entropy of its two sides, at
least 1.2). Phrases of known words and pieces of longer known words are left out.
Formats: text, or tsv, csv, jsonl with the columns word, keywords, queries, cohesion,
freedom. Proposals change no cut: &quot;cut --accept WORD...&quot; adds words to the user
dictionary (the window&apos;s user-dict.txt, or --user-dict FILE), each once, keeping the
file&apos;s other lines; it exits with 0 when the words are in the dictionary, 4 when it
cannot be written.

  %1 cut 连衣裙 --learn
  %1 cut --accept 鸾翎 雀羽杯
</source>
        <translation>
新词（--learn）：关键词当作词来用、但词典、词库和我的词典里都没有的字串（品牌、
产品线、新品名）。每个不同的关键词只算一次，并去掉列出它的查询本身的文字（每个结果都会
重复它的查询）。2 到 6 个字的字串，满足以下条件才会列出：至少 3 个关键词（且不少于全部
关键词的万分之一）含有它，这些关键词至少来自 3 个查询；它的各部分连在一起的次数远多于
偶然（凝固度：各种切分中最小的点互信息，至少 2）；它前后出现的字足够多样（自由度：左右
两侧分支熵中较小的一个，至少 1.2）。由已知词拼成的词组、较长已知词的片段不会列出。
格式：text，或 tsv、csv、jsonl，列为 word、keywords、queries、cohesion、freedom。
列出的新词不会改变分词：“cut --accept 词...” 把词加入我的词典（窗口的 user-dict.txt，
或 --user-dict FILE），每个词只加一次，文件中的其他行保持不变；词已在词典中时退出状态为
0，词典无法写入时为 4。

  %1 cut 连衣裙 --learn
  %1 cut --accept 鸾翎 雀羽杯
</translation>
    </message>
</context>
<context>
    <name>DiffCommand</name>
    <message>
        <source>Read the history from FILE instead of %1.</source>
        <translation>从 FILE 读取历史，而不是 %1。</translation>
    </message>
    <message>
        <source>Compare the latest run with the last one started before DATE: YYYY-MM-DD or an ISO date and time (local time).</source>
        <translation>把最近一次运行与 DATE 之前开始的最后一次运行比较：
DATE 写作 YYYY-MM-DD 或 ISO 日期时间（本地时间）。</translation>
    </message>
    <message>
        <source>Compare run OLD with run NEW (ids as &quot;history&quot; lists them); the names may then be left out.</source>
        <translation>比较运行 OLD 和运行 NEW（编号即 &quot;history&quot; 列出的编
号）；此时可以不给名称。</translation>
    </message>
    <message>
        <source>Leave out count changes smaller than N percent (default 0: every change).</source>
        <translation>不列出小于 N% 的次数变化（默认 0：每个变化都列出）
。</translation>
    </message>
    <message>
        <source>Output format: text, tsv, csv or jsonl (default text).</source>
        <translation>输出格式：text、tsv、csv 或 jsonl（默认 text）。</translation>
    </message>
    <message>
        <source>With --format csv: put a &apos; before cells that start with =, +, -, @, tab or CR (not numbers), so spreadsheets do not run them as formulas.</source>
        <translation>与 --format csv 一起用：以 =、+、-、@、
制表符或 CR 开头的单元格（数字除外）前加一个 &apos;，
免得表格软件把它当作公式执行。</translation>
    </message>
    <message>
        <source>Write to FILE instead of standard output, replacing it when done.</source>
        <translation>写到 FILE 而不是标准输出，完成后再替换它。</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <source>The names whose runs to compare: runs that planned every one of them, over their queries.</source>
        <translation>要比较其运行的宝贝名称：比较计划了全部这些名称的运
行，只比较它们的查询。</translation>
    </message>
    <message>
        <source>--runs is given twice</source>
        <translation>--runs 给了两次</translation>
    </message>
    <message>
        <source>--runs takes two run ids, OLD and NEW, as &quot;history&quot; lists them</source>
        <translation>--runs 需要两个运行编号 OLD 和 NEW，即 &quot;history&quot; 列出的编号</translation>
    </message>
    <message>
        <source>--runs takes two different runs, not run %1 twice</source>
        <translation>--runs 需要两个不同的运行，而不是两次运行 %1</translation>
    </message>
    <message>
        <source>--since takes a date, YYYY-MM-DD, or an ISO date and time such as 2026-12-07T09:30, not %1</source>
        <translation>--since 需要一个日期 YYYY-MM-DD，或 ISO 日期时间，例如 2026-12-07T09:30，而不是 %1</translation>
    </message>
    <message>
        <source>--min-change takes a percentage of 0 or more, not %1</source>
        <translation>--min-change 需要 0 或更大的百分数，而不是 %1</translation>
    </message>
    <message>
        <source>--format takes one of %1, not %2</source>
        <translation>--format 只能是 %1 之一，而不是 %2</translation>
    </message>
    <message>
        <source>--csv-safe applies to --format csv only</source>
        <translation>--csv-safe 只能与 --format csv 一起用</translation>
    </message>
    <message>
        <source>--since and --runs both choose the runs; give one of them</source>
        <translation>--since 和 --runs 都是选择运行的；只能给其中一个</translation>
    </message>
    <message>
        <source>diff needs the names of the runs to compare, or --runs OLD NEW</source>
        <translation>diff 需要要比较的运行的宝贝名称，或 --runs OLD NEW</translation>
    </message>
    <message>
        <source>there is no run %1 in %2</source>
        <translation>%2 中没有运行 %1</translation>
    </message>
    <message>
        <source>no runs of these names in %1</source>
        <translation>%1 中没有这些名称的运行</translation>
    </message>
    <message>
        <source>no run of these names started before %1; the latest is run %2 of %3</source>
        <translation>这些名称在 %1 之前没有开始过运行；最近的一次是 %3 的运行 %2</translation>
    </message>
    <message>
        <source>nothing to compare: the latest run of these names, run %1 of %2, started before %3</source>
        <translation>没有可比较的：这些名称最近的一次运行（%2 的运行 %1）在 %3 之前就开始了</translation>
    </message>
    <message>
        <source>nothing to compare: only one run of these names, run %1 of %2</source>
        <translation>没有可比较的：这些名称只有一次运行，即 %2 的运行 %1</translation>
    </message>
    <message>
        <source>cannot compare runs %1 and %2</source>
        <translation>无法比较运行 %1 和 %2</translation>
    </message>
    <message>
        <source>Usage: %1 diff [options] NAME... [--since DATE | --runs OLD NEW]</source>
        <translation>用法：%1 diff [选项] NAME... [--since DATE | --runs OLD NEW]</translation>
    </message>
    <message>
        <source>
Compares two runs kept in the history. The runs of the names are those that planned
every one of them as a seed; by default the latest two of one kind that answered their
queries are compared, over those queries. For each query both runs answered it lists
the keywords new in the latest run, those dropped from it, those that moved, and count
changes; queries one run did not answer are counted, not compared.

Formats:
  text   grouped by query: &quot;+ kw (position, count)&quot; new, &quot;- kw (was position)&quot;
         dropped, &quot;~ kw 3→1&quot; moved, &quot;* kw count 980→1200 (+22.4%)&quot; count changed
  tsv    one row per change: query, change (new, dropped, moved or count), keyword,
         old_position, new_position, old_count, new_count; empty where none applies
  csv    the same columns, as RFC 4180 says
  jsonl  one JSON object per change with the same keys; null where none applies

Exit status: 0 compared; 2 bad command line, unreadable history, unknown run or nothing
to compare; 4 the output could not be written.
</source>
        <translation>
比较历史中的两次运行。这些名称的运行，是把其中每个名称都作为种子计划过的运行；
默认比较同一类中查询得到回复的最近两次运行，只比较这些查询。对两次运行都得到回复的
每个查询，列出最近一次运行中新的关键词、不再出现的关键词、名次变了的关键词和次数
变化；只有一次运行得到回复的查询只计数，不比较。

格式：
  text   按查询分组：“+ 关键词 (名次, 次数)” 新，“- 关键词 (原名次)” 不再出现，
         “~ 关键词 3→1” 名次变化，“* 关键词 次数 980→1200 (+22.4%)” 次数变化
  tsv    每个变化一行：query、change（new、dropped、moved 或 count）、keyword、
         old_position、new_position、old_count、new_count；不适用的留空
  csv    同样的列，按 RFC 4180 书写
  jsonl  每个变化一个 JSON 对象，键同上；不适用的为 null

退出状态：0 已比较；2 命令行有误、历史无法读取、没有这次运行或没有可比较的；
4 输出无法写入。
</translation>
    </message>
</context>
<context>
    <name>HistoryCommand</name>
    <message>
        <source>Read the history from FILE instead of %1.</source>
        <translation>从 FILE 读取历史，而不是 %1。</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <source>Names whose runs to list; a run is listed when it planned every one of them.</source>
        <translation>要列出其运行的宝贝名称；计划了全部这些名称的运行才
列出。</translation>
    </message>
    <message>
        <source>there is no history in %1 yet</source>
        <translation>%1 中还没有历史</translation>
    </message>
    <message>
        <source>history needs the names whose runs to list</source>
        <translation>history 需要要列出其运行的宝贝名称</translation>
    </message>
    <message>
        <source>no runs of these names in %1</source>
        <translation>%1 中没有这些名称的运行</translation>
    </message>
    <message>
        <source>run</source>
        <comment>column heading</comment>
        <translation>运行</translation>
    </message>
    <message>
        <source>started</source>
        <comment>column heading</comment>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>kind</source>
        <comment>column heading</comment>
        <translation>类型</translation>
    </message>
    <message>
        <source>status</source>
        <comment>column heading</comment>
        <translation>状态</translation>
    </message>
    <message>
        <source>queries</source>
        <comment>column heading</comment>
        <translation>查询</translation>
    </message>
    <message>
        <source>answered</source>
        <comment>column heading</comment>
        <translation>已回复</translation>
    </message>
    <message>
        <source>keywords</source>
        <comment>column heading</comment>
        <translation>关键词</translation>
    </message>
    <message>
        <source>names</source>
        <comment>column heading</comment>
        <translation>名称</translation>
    </message>
    <message>
        <source>Usage: %1 history [--database FILE] NAME...</source>
        <translation>用法：%1 history [--database FILE] NAME...</translation>
    </message>
    <message>
        <source>refused</source>
        <comment>column heading</comment>
        <translation>被拒绝</translation>
    </message>
    <message>
        <source>
Lists the runs kept in the history that planned every one of the names as a seed,
newest first: run id, start (local time), kind (mining, or the window&apos;s lookup),
status (running, finished, interrupted, refused, output-failed; a run that was
killed is interrupted), queries recorded, queries answered, keywords, the times
the service refused a query (each was asked again, more slowly) and the run&apos;s
names. The file is only read.
</source>
        <translation>
列出历史中把其中每个名称都作为种子计划过的运行，最新的在前：运行编号、开始时间
（本地时间）、类型（挖掘，或窗口的查询）、状态（运行中、已完成、已中断、被拒绝、
输出失败；被强行结束的运行算作已中断）、记录的查询数、得到回复的查询数、关键词数、
服务拒绝查询的次数（每次都放慢后重新查询）和这次运行的名称。只读取文件，不作改动。
</translation>
    </message>
</context>
<context>
    <name>HistoryDiffWriter</name>
    <message>
        <source>run %1 of %2</source>
        <translation>%2 的运行 %1</translation>
    </message>
    <message>
        <source>run %1 of %2 (%3)</source>
        <translation>%2 的运行 %1（%3）</translation>
    </message>
    <message numerus="yes">
        <source>%n query(s) not answered in run %1: not compared
</source>
        <translation>
            <numerusform>运行 %1 中有 %n 次查询没有得到回复：未比较
</numerusform>
        </translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>count %1→%2</source>
        <translation>次数 %1→%2</translation>
    </message>
    <message>
        <source>  + %1 (%2, count %3)
</source>
        <translation>  + %1 (%2，次数 %3)
</translation>
    </message>
    <message>
        <source>  - %1 (was %2)
</source>
        <translation>  - %1 (原第 %2 名)
</translation>
    </message>
    <message>
        <source>
no changes
</source>
        <translation>
没有变化
</translation>
    </message>
    <message>
        <source>
%1 new, %2 dropped, %3 moved, %4 counts changed in %5 queries
</source>
        <translation>
新 %1 个，不再出现 %2 个，名次变化 %3 个，次数变化 %4 个，共 %5 次查询
</translation>
    </message>
</context>
<context>
    <name>HistoryFile</name>
    <message>
        <source>cannot be written (%1)</source>
        <translation>无法写入（%1）</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation>无法读取（%1）</translation>
    </message>
    <message>
        <source>was written by a newer version of the program</source>
        <translation>是新版本的程序写的</translation>
    </message>
    <message>
        <source>cannot be brought to format %1 (%2)</source>
        <translation>无法升级到第 %1 版格式（%2）</translation>
    </message>
    <message>
        <source>is a folder, not a file</source>
        <translation>是文件夹，不是文件</translation>
    </message>
    <message>
        <source>is not a regular file (a FIFO, device or socket)</source>
        <translation>不是普通文件（而是 FIFO、设备或套接字）</translation>
    </message>
    <message>
        <source>history file %1: %2</source>
        <translation>历史文件 %1：%2</translation>
    </message>
    <message>
        <source>no file name given</source>
        <translation>没有给出文件名</translation>
    </message>
    <message>
        <source>holds no history yet</source>
        <translation>还没有历史</translation>
    </message>
    <message>
        <source>is not a history database</source>
        <translation>不是历史数据库</translation>
    </message>
    <message>
        <source>does not exist yet: there is no history</source>
        <translation>还不存在：没有历史</translation>
    </message>
    <message>
        <source>its folder cannot be created</source>
        <translation>无法创建它所在的文件夹</translation>
    </message>
    <message>
        <source>cannot be opened (%1)</source>
        <translation>无法打开（%1）</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>无法写入</translation>
    </message>
    <message>
        <source>is not a history database (%1)</source>
        <translation>不是历史数据库（%1）</translation>
    </message>
    <message>
        <source>was written by a newer version of the program (format %1; this version reads up to %2)</source>
        <translation>是新版本的程序写的（第 %1 版格式；本版本最多能读第 %2 版）</translation>
    </message>
    <message>
        <source>is not a history database (another program&apos;s tables)</source>
        <translation>不是历史数据库（是别的程序的表）</translation>
    </message>
    <message>
        <source>%1 (the file is of an older format)</source>
        <translation>%1（文件是旧版格式）</translation>
    </message>
    <message>
        <source>cannot be set up (%1)</source>
        <translation>无法建立（%1）</translation>
    </message>
</context>
<context>
    <name>HistoryReader</name>
    <message>
        <source>could not read the runs</source>
        <translation>无法读取运行记录</translation>
    </message>
    <message>
        <source>could not read the answers of run %1</source>
        <translation>无法读取运行 %1 的回复</translation>
    </message>
    <message>
        <source>could not read earlier answers</source>
        <translation>无法读取之前的回复</translation>
    </message>
    <message>
        <source>there is no run %1</source>
        <translation>没有运行 %1</translation>
    </message>
    <message>
        <source>could not read the runs that listed a keyword</source>
        <translation>无法读取列出该关键词的运行</translation>
    </message>
    <message>
        <source>an answer&apos;s keywords are damaged</source>
        <translation>一次回答的关键词记录已损坏</translation>
    </message>
</context>
<context>
    <name>HistoryRun</name>
    <message>
        <source>lookup</source>
        <comment>run kind</comment>
        <translation>查询</translation>
    </message>
    <message>
        <source>mining</source>
        <comment>run kind</comment>
        <translation>挖掘</translation>
    </message>
    <message>
        <source>running</source>
        <comment>run status</comment>
        <translation>运行中</translation>
    </message>
    <message>
        <source>finished</source>
        <comment>run status</comment>
        <translation>已完成</translation>
    </message>
    <message>
        <source>interrupted</source>
        <comment>run status</comment>
        <translation>已中断</translation>
    </message>
    <message>
        <source>refused</source>
        <comment>run status</comment>
        <translation>被拒绝</translation>
    </message>
    <message>
        <source>output-failed</source>
        <comment>run status</comment>
        <translation>输出失败</translation>
    </message>
</context>
<context>
    <name>HistoryValues</name>
    <message>
        <source>history %1: %2: %3</source>
        <translation>历史 %1：%2：%3</translation>
    </message>
    <message>
        <source>history %1: %2</source>
        <translation>历史 %1：%2</translation>
    </message>
</context>
<context>
    <name>HistoryWriter</name>
    <message>
        <source>%1: the file was removed or moved away</source>
        <translation>%1：文件已被删除或移走</translation>
    </message>
    <message>
        <source>could not record the run</source>
        <translation>无法记录这次运行</translation>
    </message>
    <message>
        <source>could not record %1 queries</source>
        <translation>无法记录 %1 次查询</translation>
    </message>
    <message>
        <source>there is no run %1; its %2 queries were dropped</source>
        <translation>没有运行 %1；它的 %2 次查询已丢弃</translation>
    </message>
    <message>
        <source>a run cannot end as running</source>
        <translation>运行不能以“运行中”结束</translation>
    </message>
    <message>
        <source>could not end run %1</source>
        <translation>无法结束运行 %1</translation>
    </message>
    <message>
        <source>could not reopen run %1</source>
        <translation>无法重新打开运行 %1</translation>
    </message>
    <message>
        <source>there is no run %1</source>
        <translation>没有运行 %1</translation>
    </message>
    <message>
        <source>could not delete run %1</source>
        <translation>无法删除运行 %1</translation>
    </message>
    <message>
        <source>run %1 is still running</source>
        <translation>运行 %1 仍在进行</translation>
    </message>
</context>
<context>
    <name>HttpTransfer</name>
    <message>
        <source>invalid Content-Length &quot;%1&quot;</source>
        <translation>Content-Length 无效：&quot;%1&quot;</translation>
    </message>
    <message>
        <source>conflicting Content-Length headers</source>
        <translation>Content-Length 头互相矛盾</translation>
    </message>
    <message>
        <source>Content-Encoding &quot;%1&quot; where identity was asked for</source>
        <translation>要求 identity 编码，却收到 Content-Encoding &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Transfer-Encoding &quot;%1&quot;</source>
        <translation>Transfer-Encoding &quot;%1&quot;</translation>
    </message>
    <message>
        <source>libcurl could not be loaded</source>
        <translation>无法载入 libcurl</translation>
    </message>
    <message>
        <source>name too long (%1 characters: &quot;%2&quot;)</source>
        <translation>名称过长（%1 个字符：&quot;%2&quot;）</translation>
    </message>
    <message>
        <source>could not start the transfer (%1)</source>
        <translation>无法开始传输（%1）</translation>
    </message>
    <message>
        <source>redirect (HTTP status %1)</source>
        <translation>转向（HTTP 状态 %1）</translation>
    </message>
    <message>
        <source>HTTP status %1</source>
        <translation>HTTP 状态 %1</translation>
    </message>
    <message>
        <source>bad reply (%1)</source>
        <translation>回复有误（%1）</translation>
    </message>
    <message>
        <source>connection lost (closed before the end of the reply head)</source>
        <translation>连接中断（回复头还没结束就关闭了）</translation>
    </message>
    <message>
        <source>no progress for %1 ms</source>
        <translation>%1 毫秒没有进展</translation>
    </message>
    <message>
        <source>could not resolve host %1</source>
        <translation>找不到服务器 %1</translation>
    </message>
    <message>
        <source>connection refused by %1</source>
        <translation>%1 拒绝连接</translation>
    </message>
    <message>
        <source>could not connect to %1 (%2)</source>
        <translation>无法连接 %1（%2）</translation>
    </message>
    <message>
        <source>could not connect to %1 within %2 ms</source>
        <translation>%2 毫秒内无法连接 %1</translation>
    </message>
    <message>
        <source>no complete reply within %1 ms</source>
        <translation>%1 毫秒内没有收到完整回复</translation>
    </message>
    <message>
        <source>reply larger than %1 bytes</source>
        <translation>回复超过 %1 字节</translation>
    </message>
    <message>
        <source>connection lost (%1)</source>
        <translation>连接中断（%1）</translation>
    </message>
    <message>
        <source>bad reply (head too large, or out of memory)</source>
        <translation>回复有误（回复头过大，或内存不足）</translation>
    </message>
</context>
<context>
    <name>KeywordQuery</name>
    <message>
        <source>query interrupted</source>
        <translation>查询被中断</translation>
    </message>
</context>
<context>
    <name>Lexicon</name>
    <message>
        <source>%1 names no kind of word</source>
        <translation>%1 不是词的类型</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>try &quot;%1 --help&quot; for more information</source>
        <translation>运行 &quot;%1 --help&quot; 查看更多说明</translation>
    </message>
    <message>
        <source>cannot write to %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>MineCommand</name>
    <message>
        <source>no interrupted run with these names and options to resume; there is no run of these names in %1</source>
        <translation>没有这些名称和选项的已中断运行可以继续；%1 中没有这些名称的运行</translation>
    </message>
    <message>
        <source>no interrupted run with these names and options to resume; the last one, run %1 of %2, is %3</source>
        <translation>没有这些名称和选项的已中断运行可以继续；最近的一次是 %2 的运行 %1，状态为%3</translation>
    </message>
    <message>
        <source>no interrupted run with these names and options to resume; the last one was run %1 of %2 (%3) with other options</source>
        <translation>没有这些名称和选项的已中断运行可以继续；最近的一次是 %2 的运行 %1（%3），选项不同</translation>
    </message>
    <message>
        <source>--max-queries %1 reached; the addresses of the queries planned beyond it are not listed</source>
        <translation>已达 --max-queries %1 次上限；超出部分计划的查询地址没有列出</translation>
    </message>
    <message>
        <source>%1; --no-history mines without recording</source>
        <translation>%1；加 --no-history 可以不记录历史进行挖掘</translation>
    </message>
    <message>
        <source>cannot record the run in the history any more: %1; mining goes on</source>
        <translation>无法再把这次运行记入历史：%1；挖掘继续</translation>
    </message>
    <message>
        <source>query &quot;%1&quot; failed: %2</source>
        <translation>查询“%1”失败：%2</translation>
    </message>
    <message>
        <source>query &quot;%1&quot; failed: %2: %3</source>
        <translation>查询“%1”失败：%2：%3</translation>
    </message>
    <message>
        <source>interrupted; run the same command with --resume to continue run %1</source>
        <translation>已中断；用同样的命令加 --resume 可以继续运行 %1</translation>
    </message>
    <message numerus="yes">
        <source>%1; stopped after %2 of %n queries</source>
        <translation>
            <numerusform>%1；已在 %n 次查询中完成 %2 次后停止</numerusform>
        </translation>
    </message>
    <message>
        <source>--max-queries %1 reached; the queries planned beyond it were not sent</source>
        <translation>已达 --max-queries %1 次上限；其余计划的查询没有发送</translation>
    </message>
    <message>
        <source>the service is refusing queries; stopped after %1; try again later</source>
        <translation>服务拒绝了查询；已在 %1 次查询后停止；请稍后再试</translation>
    </message>
    <message>
        <source>every query failed; &quot;%1&quot; was left as it was</source>
        <translation>全部查询都失败了；“%1”保持原样</translation>
    </message>
    <message>
        <source>cannot write the workbook %1: %2</source>
        <translation>无法写入工作簿 %1：%2</translation>
    </message>
</context>
<context>
    <name>MineSettings</name>
    <message>
        <source>Put TEXT between a name and a suffix (default: nothing).</source>
        <translation>在名称和后缀之间加上 TEXT（默认：什么都不加）。</translation>
    </message>
    <message>
        <source>Query the keywords found again, as they are, N levels deep (default 0).</source>
        <translation>把找到的关键词原样再查询，共 N 层（默认 0）。</translation>
    </message>
    <message>
        <source>At most N requests in flight at once, 1 to 32 (default 4).</source>
        <translation>同时最多 N 个请求，1 到 32（默认 4）。</translation>
    </message>
    <message>
        <source>At least MS milliseconds between the starts of two requests (default 100).</source>
        <translation>两个请求开始之间至少间隔 MS 毫秒（默认 100）。</translation>
    </message>
    <message>
        <source>When the service refuses requests, slow down at most to one request at a time, MS milliseconds apart (default 10000; never faster than --interval); see Pace below.</source>
        <translation>服务拒绝请求时，最多放慢到一次一个请求、
间隔 MS 毫秒（默认 10000；不会比 --interval 快）；
见下面的“速度”。</translation>
    </message>
    <message>
        <source>Send at most N queries; those planned beyond are left out (default 1000).</source>
        <translation>最多发送 N 次查询；超出部分计划的查询不发送（默认
1000）。</translation>
    </message>
    <message>
        <source>Give a request at most S seconds (default 20); it also fails after 10 s without progress.</source>
        <translation>每个请求最多用 S 秒（默认 20）；
10 秒没有进展也算失败。</translation>
    </message>
    <message>
        <source>Try a request again up to N times after a transport failure or a 5xx status (default 1); a refused request goes back in line without using up a retry.</source>
        <translation>传输失败或 5xx 状态后，同一请求最多重试 N 次（默认
 1）；被拒绝的请求重新排队，不占重试次数。</translation>
    </message>
    <message>
        <source>Before the first retry of a request wait a random time below MS milliseconds, below twice that before the second, and so on, up to 30 s (default 500); when the service asks for a wait (Retry-After), wait that long instead.</source>
        <translation>请求第一次重试前等待一个小于 MS 毫秒的随机时间，
第二次前小于它的两倍，依此类推，
最多 30 秒（默认 500）；
服务要求等待时（Retry-After），
改为等待服务要求的时间。</translation>
    </message>
    <message>
        <source>With --format csv: write a &apos; before a cell that starts with =, +, -, @, tab or CR (numbers aside), so that a spreadsheet cannot take it for a formula.</source>
        <translation>与 --format csv 一起用：以 =、+、-、@、
制表符或 CR 开头的单元格（数字除外）前写一个 &apos;，
免得表格软件把它当作公式。</translation>
    </message>
    <message>
        <source>Write to FILE instead of standard output. A regular FILE is replaced only when the run has ended, never left half-written (through a symbolic link: the file it points to); a device or FIFO is written to as rows come.</source>
        <translation>写到 FILE 而不是标准输出。
普通文件要等运行结束才替换，
绝不会只写一半（经符号链接时：替换它指向的文件）；
设备或 FIFO 则随结果边到边写。</translation>
    </message>
    <message>
        <source>Read the names from FILE, one a line (- for standard input).</source>
        <translation>从 FILE 读取宝贝名称，每行一个（- 表示标准输入）。</translation>
    </message>
    <message>
        <source>Ask the suggestion service at HOST[:PORT] instead of %1.</source>
        <translation>向 HOST[:PORT] 上的推荐词服务查询，而不是 %1。</translation>
    </message>
    <message>
        <source>Print the addresses of the requests for the names and their expansions, and send nothing.</source>
        <translation>打印这些名称及其扩展的请求地址，不发送任何请求。</translation>
    </message>
    <message>
        <source>Keep the history of runs in FILE instead of %1.</source>
        <translation>把运行历史保存在 FILE 中，而不是 %1。</translation>
    </message>
    <message>
        <source>Record nothing of this run in the history.</source>
        <translation>这次运行不记入历史。</translation>
    </message>
    <message>
        <source>Continue the last interrupted run of the same names and options: what it was answered is taken from the history, not asked again.</source>
        <translation>继续同样名称和选项的上一次中断的运行：
已得到的回复从历史中取出，不再查询。</translation>
    </message>
    <message>
        <source>Show the progress line on standard error (the default when it is a terminal).</source>
        <translation>在标准错误上显示进度行（标准错误是终端时默认显示）
。</translation>
    </message>
    <message>
        <source>Do not show the progress line.</source>
        <translation>不显示进度行。</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and exit.</source>
        <translation>显示程序版本并退出。</translation>
    </message>
    <message>
        <source>Item names to query.</source>
        <translation>要查询的宝贝名称。</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>这是一个文件夹</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>文件夹“%1”不存在</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>没有这个文件</translation>
    </message>
    <message>
        <source>cannot read name file %1: %2</source>
        <translation>无法读取名称文件 %1：%2</translation>
    </message>
    <message>
        <source>cannot read suffix file %1: %2</source>
        <translation>无法读取后缀文件 %1：%2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>标准输入</translation>
    </message>
    <message>
        <source>name file %1</source>
        <translation>名称文件 %1</translation>
    </message>
    <message>
        <source>suffix file %1</source>
        <translation>后缀文件 %1</translation>
    </message>
    <message>
        <source>%1, line %2: holds a NUL character</source>
        <translation>%1，第 %2 行：含有 NUL 字符</translation>
    </message>
    <message>
        <source>--expand takes letters, digits or a file of suffixes, not an empty text</source>
        <translation>--expand 需要 letters、digits 或一个后缀文件，不能为空</translation>
    </message>
    <message>
        <source>--expand takes letters, digits or a file of suffixes; &quot;-&quot; (standard input) is for names only</source>
        <translation>--expand 需要 letters、digits 或一个后缀文件；&quot;-&quot;（标准输入）只用于名称</translation>
    </message>
    <message>
        <source>suffix file %1 holds no suffixes</source>
        <translation>后缀文件 %1 里没有后缀</translation>
    </message>
    <message>
        <source>--timeout takes a number of seconds above 0 and up to %1, not %2</source>
        <translation>--timeout 需要大于 0、不超过 %1 的秒数，而不是 %2</translation>
    </message>
    <message>
        <source>--format takes one of %1, not %2</source>
        <translation>--format 只能是 %1 之一，而不是 %2</translation>
    </message>
    <message>
        <source>--input takes a file name or -, not an empty text</source>
        <translation>--input 需要一个文件名或 -，不能为空</translation>
    </message>
    <message>
        <source>--host takes HOST or HOST:PORT, not %1</source>
        <translation>--host 需要 HOST 或 HOST:PORT，而不是 %1</translation>
    </message>
    <message>
        <source>--progress and --no-progress contradict each other</source>
        <translation>--progress 和 --no-progress 互相矛盾</translation>
    </message>
    <message>
        <source>--resume takes what was answered from the history; it cannot go with --no-history</source>
        <translation>--resume 要从历史中取出已得到的回复；不能与 --no-history 一起用</translation>
    </message>
    <message>
        <source>--database and --no-history contradict each other</source>
        <translation>--database 和 --no-history 互相矛盾</translation>
    </message>
    <message>
        <source>--resume continues a mining run; --print-url sends nothing</source>
        <translation>--resume 用于继续挖掘；--print-url 不发送任何请求</translation>
    </message>
    <message>
        <source>--csv-safe applies to --format csv only</source>
        <translation>--csv-safe 只能与 --format csv 一起用</translation>
    </message>
    <message>
        <source>give the names as arguments or with --input, not both</source>
        <translation>宝贝名称用参数给出或用 --input 给出，不能两者都用</translation>
    </message>
    <message>
        <source>no names to query</source>
        <translation>没有要查询的宝贝名称</translation>
    </message>
    <message>
        <source>Also query each name followed by each suffix of SET: letters (a to z), digits (0 to 9) or a file of suffixes, one a line (UTF-8 or GBK), read as the names are. Repeatable; the suffixes apply to the names only.</source>
        <translation>另外查询每个名称后接 SET 中每个后缀的词：
letters（a 到 z）、digits（0 到 9），
或一个后缀文件，每行一个（UTF-8 或 GBK），
读法与名称相同。可以多次给出；后缀只加在名称后面。</translation>
    </message>
    <message>
        <source>Output format: lines, tsv, csv, jsonl, dot or xlsx (default lines); see Formats below.</source>
        <translation>输出格式：lines、tsv、csv、jsonl、
dot 或 xlsx（默认 lines）；见下面的“格式”。</translation>
    </message>
    <message>
        <source>%1, line %2: neither UTF-8 nor GBK text</source>
        <translation>%1，第 %2 行：既不是 UTF-8 也不是 GBK 文本</translation>
    </message>
    <message>
        <source>no file named %1; did you mean %2?</source>
        <translation>没有名为 %1 的文件；您是不是要用 %2？</translation>
    </message>
    <message>
        <source>
Formats:
  lines  the keywords, one a line; a backslash, CR or LF inside a keyword is written
         \\, \r, \n, so that each keyword stays on one line
  tsv    columns seed, query, level, position, keyword, count under a header line; a
         backslash, tab, CR or LF inside a value is written \\, \t, \r, \n
  csv    the same columns, quoted as RFC 4180 says, lines ending in CRLF; cells are
         written as they are unless --csv-safe is given
  jsonl  one JSON object a line with the same keys; count is a number when the service
         gave a whole number, else its text, or null when it gave none
  dot    a Graphviz graph of query -&gt; keyword edges, labelled with the counts; the
         names&apos; expansions hang off their names by dashed edges; &amp;, &lt; and &gt; in a label
         are written as HTML entities, which Graphviz shows as they were
  xlsx   the window&apos;s Excel workbook (关键词, 次数, 层级, 来源; counts and levels as
         numbers), written when the run ends; needs --output FILE, a regular file
On a terminal, control characters in a keyword (such as ESC) are shown escaped, \xHH
(\u00HH in jsonl). Text that is not valid Unicode is written as U+FFFD.

Rows come out by level, then in the order the queries were planned, then by their place in
the reply, however the replies arrive: the same replies give the same bytes. A keyword that
was found before is neither printed nor queried again.

A failed query gets a line on standard error: its name, the kind of failure and a message.

Pace:
A request the service refuses (a 429, a 503 with Retry-After, a page instead of
suggestions, a redirect to another host) goes back in line, and the run slows down: twice
the interval (at least 100 ms) and half as many requests at once, at most once per
interval, down to one at a time --max-interval apart. After 3 answers in a row it speeds
up by a quarter of a request a second and one more at once, back to --concurrency and
--interval. The progress line shows the pace while it is slower than asked. Five refusals
in a row at the slowest pace stop the run: &quot;the service is refusing queries&quot;, exit status
5. A 429 or 503 reply with Retry-After holds every request for as long as it asks, up to
30 s.

History:
Every mining run is kept in the history (--database, or the file named above): its
options, every query and every answer. &quot;history&quot; lists the runs, &quot;diff&quot; compares two.
A run stopped before its end (Ctrl-C, a kill, the service refusing) can be continued
with the same command and --resume: what it was answered is not asked again, and the
output is the same as a run never stopped would write. A run still going on in another
process is not resumed. --output may not name the history file.

Exit status:
  0    every query was answered
  1    some queries failed; the keywords of the others were printed
  2    usage or input error (unknown option, bad number, unreadable file, no names,
       a history that cannot be opened, an output that is the history, no run to
       resume, or one still running in another process); nothing was sent
  3    every query failed
  4    the output could not be written (full disk, closed output...); the run stopped
  5    the service kept refusing queries at the slowest pace (429 statuses, pages instead
       of suggestions, redirects to another host); the run stopped, and what was answered
       was written
  130  interrupted (SIGINT or SIGTERM); a file given to --output was left as it was
  141  the reader of standard output went away (| head); nothing is said

Examples:
  %1 枸杞子
  %1 --expand letters --expand digits 枸杞 --format csv --output 枸杞.csv
  %1 --expand letters --depth 1 枸杞 --format xlsx --output 枸杞.xlsx
  %1 --expand letters --depth 2 --concurrency 8 --interval 200 --input names.txt
  %1 --expand digits --depth 1 --format dot 连衣裙 | dot -Tsvg -o 连衣裙.svg
  %1 --expand letters --separator &quot; &quot; --print-url 枸杞
  %1 --expand letters --depth 1 枸杞 --resume
  %1 diff 枸杞 --since 2026-12-07 --format tsv
  %1 roots 枸杞 --top 20
  %1 title 枸杞 --must 宁夏
</source>
        <translation>
格式：
  lines  关键词，每行一个；关键词中的反斜杠、CR 或 LF 写作 \\、\r、\n，
         使每个关键词都在一行之内
  tsv    列 seed、query、level、position、keyword、count，第一行是列名；值中的
         反斜杠、制表符、CR 或 LF 写作 \\、\t、\r、\n
  csv    同样的列，按 RFC 4180 加引号，行以 CRLF 结束；除非给出 --csv-safe，
         单元格原样写出
  jsonl  每行一个 JSON 对象，键同上；服务给出整数时 count 是数字，否则是它的
         文本，没有给出时为 null
  dot    Graphviz 图，边从查询指向关键词，标上次数；名称的扩展用虚线挂在名称下；
         标签中的 &amp;、&lt; 和 &gt; 写作 HTML 实体，Graphviz 会按原样显示
  xlsx   窗口导出的 Excel 工作簿（关键词、次数、层级、来源；次数和层级是数字），
         运行结束时写出；需要 --output FILE，且必须是普通文件
在终端上，关键词中的控制字符（如 ESC）转义显示为 \xHH（jsonl 中为 \u00HH）。
不是有效 Unicode 的文本写作 U+FFFD。

结果先按层级，再按查询计划的顺序，再按在回复中的名次输出，与回复到达的先后无关：
同样的回复总是得到同样的字节。之前找到过的关键词不再输出，也不再查询。

查询失败时，在标准错误上写一行：查询的名称、失败的类型和说明。

速度：
服务拒绝的请求（429、带 Retry-After 的 503、返回网页而不是推荐词、转向别的主机）
重新排队，运行随之放慢：间隔加倍（至少 100 毫秒），同时请求数减半，每个间隔内
最多放慢一次，最慢到一次一个、间隔 --max-interval。连续 3 次得到回复后，每秒多
四分之一个请求、同时多一个，直到恢复 --concurrency 和 --interval。速度比要求的
慢时，进度行会显示当前速度。在最慢速度下连续被拒绝 5 次，运行停止：
“服务拒绝了查询”，退出状态 5。带 Retry-After 的 429 或 503 回复让所有请求按它
要求的时间等待，最多 30 秒。

历史：
每次挖掘都记入历史（--database，或上面写的文件）：它的选项、每次查询和每个回复。
&quot;history&quot; 列出运行，&quot;diff&quot; 比较两次运行。没有结束就停止的运行（Ctrl-C、被强行
结束、服务拒绝）可以用同样的命令加 --resume 继续：已得到的回复不再查询，输出与
从未停止的运行完全一样。另一个进程中仍在进行的运行不能继续。--output 不能是历史
文件。

退出状态：
  0    每次查询都得到了回复
  1    部分查询失败；其余查询的关键词已输出
  2    用法或输入错误（未知选项、数字有误、文件无法读取、没有名称、历史无法打开、
       输出就是历史文件、没有可继续的运行，或它仍在另一个进程中进行）；没有发送
       任何请求
  3    全部查询都失败了
  4    输出无法写入（磁盘已满、输出已关闭……）；运行已停止
  5    在最慢速度下服务仍一直拒绝查询（429 状态、返回网页而不是推荐词、转向别的
       主机）；运行已停止，已得到的结果已写出
  130  被中断（SIGINT 或 SIGTERM）；--output 给出的文件保持原样
  141  标准输出的读取方已离开（| head）；不作任何提示

示例：
  %1 枸杞子
  %1 --expand letters --expand digits 枸杞 --format csv --output 枸杞.csv
  %1 --expand letters --depth 1 枸杞 --format xlsx --output 枸杞.xlsx
  %1 --expand letters --depth 2 --concurrency 8 --interval 200 --input names.txt
  %1 --expand digits --depth 1 --format dot 连衣裙 | dot -Tsvg -o 连衣裙.svg
  %1 --expand letters --separator &quot; &quot; --print-url 枸杞
  %1 --expand letters --depth 1 枸杞 --resume
  %1 diff 枸杞 --since 2026-12-07 --format tsv
  %1 roots 枸杞 --top 20
  %1 title 枸杞 --must 宁夏
</translation>
    </message>
    <message>
        <source>Asks Taobao&apos;s search-suggestion service which keywords it suggests for item names,
and mines the long tail: each name followed by each letter or digit, then the
keywords found, level after level. Each keyword is listed once, credited to the
first query that found it, with the service&apos;s count.

Names come from the arguments or, when none is given, from --input FILE or
standard input, one a line (UTF-8, or GBK as Chinese Windows tools save it;
lines end at LF, CRLF or CR). Arguments and lines alike: white space and
byte-order marks around a name are removed, blank names are skipped, and text
that is not UTF-8 (nor GBK, in a file) or holds a NUL is refused.

Commands (the first argument; put -- before a name that is a command word):
  history NAME...  list the runs kept in the history that queried the names
  diff NAME...     what changed between the last two runs of the names
  roots NAME...    the root words (词根) of the last run&apos;s keywords, hottest first
  title NAME...    a listing title of at most 60 units from those root words
  cut NAME...      each keyword of the last run with the words it is cut into
See &quot;history --help&quot;, &quot;diff --help&quot;, &quot;roots --help&quot;, &quot;title --help&quot; and &quot;cut --help&quot;.</source>
        <translation>向淘宝的搜索下拉推荐服务查询宝贝名称的推荐关键词，并挖掘长尾词：每个名称后接
每个字母或数字，再查询找到的关键词，一层接一层。每个关键词只列出一次，记在最先找到
它的查询名下，附上服务给出的次数。

宝贝名称取自参数；没有参数时取自 --input FILE 或标准输入，每行一个（UTF-8，或中文
Windows 工具保存的 GBK；行以 LF、CRLF 或 CR 结束）。参数和行都一样：去掉名称两端的
空白和字节顺序标记，跳过空名称，拒绝不是 UTF-8（文件中也不是 GBK）或含 NUL 的文本。

命令（第一个参数；名称恰好是命令词时，在它前面加 --）：
  history NAME...  列出历史中查询过这些名称的运行
  diff NAME...     这些名称最近两次运行之间的变化
  roots NAME...    上一次运行的关键词的词根，热度高的在前
  title NAME...    用这些词根组成一个不超过 60 个单位的商品标题
  cut NAME...      上一次运行的每个关键词和切出的词
见 &quot;history --help&quot;、&quot;diff --help&quot;、&quot;roots --help&quot;、&quot;title --help&quot; 和 &quot;cut --help&quot;。</translation>
    </message>
</context>
<context>
    <name>MinedKeywordReader</name>
    <message>
        <source>line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>a quoted cell does not end</source>
        <translation>带引号的单元格没有结束</translation>
    </message>
    <message>
        <source>%1 fields, not the 6 of a row</source>
        <translation>有 %1 个字段，而一行应有 6 个</translation>
    </message>
    <message>
        <source>the level or position is no number of a row</source>
        <translation>层级或名次不是数字</translation>
    </message>
    <message>
        <source>not a JSON object</source>
        <translation>不是 JSON 对象</translation>
    </message>
    <message>
        <source>no keyword</source>
        <translation>没有关键词</translation>
    </message>
    <message>
        <source>the file is not UTF-8 text</source>
        <translation>文件不是 UTF-8 文本</translation>
    </message>
    <message>
        <source>not a tsv, csv or jsonl file of queyuxingpan-cli (it starts with no header line of one: seed, query, level, position, keyword, count)</source>
        <translation>不是 queyuxingpan-cli 写出的 tsv、csv 或 jsonl 文件（开头没有这样的列名行：seed, query, level, position, keyword, count）</translation>
    </message>
</context>
<context>
    <name>NewWordWriter</name>
    <message>
        <source>keywords</source>
        <comment>column heading</comment>
        <translation>关键词</translation>
    </message>
    <message>
        <source>queries</source>
        <comment>column heading</comment>
        <translation>查询</translation>
    </message>
    <message>
        <source>cohesion</source>
        <comment>column heading</comment>
        <translation>凝固度</translation>
    </message>
    <message>
        <source>freedom</source>
        <comment>column heading</comment>
        <translation>自由度</translation>
    </message>
    <message>
        <source>word</source>
        <comment>column heading</comment>
        <translation>词</translation>
    </message>
</context>
<context>
    <name>OptionReading</name>
    <message>
        <source>--%1 takes a whole number from %2 to %3, not %4</source>
        <translation>--%1 需要 %2 到 %3 之间的整数，而不是 %4</translation>
    </message>
    <message>
        <source>--database takes a file name, not an empty text</source>
        <translation>--database 需要一个文件名，不能为空</translation>
    </message>
    <message>
        <source>argument %1 (%2) is not UTF-8 text</source>
        <translation>第 %1 个参数（%2）不是 UTF-8 文本</translation>
    </message>
    <message>
        <source>--output takes a file name, not an empty text</source>
        <translation>--output 需要一个文件名，不能为空</translation>
    </message>
    <message>
        <source>cannot write output file %1: %2</source>
        <translation>无法写入输出文件 %1：%2</translation>
    </message>
    <message>
        <source>--output %1 is the history file %2 (or one of its companions); writing there would destroy the history</source>
        <translation>--output %1 就是历史文件 %2（或它的附属文件）；写到那里会毁掉历史</translation>
    </message>
    <message>
        <source>--format xlsx writes an Excel workbook, which needs a file: add --output FILE.xlsx</source>
        <translation>--format xlsx 写出 Excel 工作簿，需要一个文件：请加上 --output FILE.xlsx</translation>
    </message>
    <message>
        <source>--format xlsx writes an Excel workbook, which needs a regular file, and %1 is not one: name a file with --output</source>
        <translation>--format xlsx 写出 Excel 工作簿，需要一个普通文件，而 %1 不是：请用 --output 指定一个文件</translation>
    </message>
</context>
<context>
    <name>OutputSink</name>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>文件夹“%1”不存在</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder</source>
        <translation>“%1”不是文件夹</translation>
    </message>
    <message>
        <source>no permission to write in the folder &quot;%1&quot;</source>
        <translation>没有在文件夹“%1”中写入的权限</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>这是一个文件夹</translation>
    </message>
    <message>
        <source>not open</source>
        <translation>未打开</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>标准输出</translation>
    </message>
</context>
<context>
    <name>ProgressLine</name>
    <message>
        <source>1 per %1 s</source>
        <translation>每 %1 秒 1 次</translation>
    </message>
    <message>
        <source>%1 at once</source>
        <translation>同时 %1 个</translation>
    </message>
    <message>
        <source>, </source>
        <translation>，</translation>
    </message>
    <message>
        <source>  slowed to %1 (rate limit)</source>
        <translation>  已放慢至 %1（服务限速）</translation>
    </message>
    <message>
        <source>queries %1/%2  keywords %3  failed %4  %5</source>
        <translation>查询 %1/%2  关键词 %3  失败 %4  %5</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>用法：%1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[选项]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>参数：</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>未知选项“%1”。</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>未知选项：%1。</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>“%1”后面缺少值。</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>“%1”后面不应有值。</translation>
    </message>
</context>
<context>
    <name>QueryResult</name>
    <message>
        <source>none</source>
        <comment>failure kind</comment>
        <translation>无</translation>
    </message>
    <message>
        <source>name-lookup</source>
        <comment>failure kind</comment>
        <translation>找不到服务器</translation>
    </message>
    <message>
        <source>connection-refused</source>
        <comment>failure kind</comment>
        <translation>无法连接服务器</translation>
    </message>
    <message>
        <source>connection-lost</source>
        <comment>failure kind</comment>
        <translation>连接中断</translation>
    </message>
    <message>
        <source>timeout</source>
        <comment>failure kind</comment>
        <translation>超时</translation>
    </message>
    <message>
        <source>http-status</source>
        <comment>failure kind</comment>
        <translation>服务器返回错误状态</translation>
    </message>
    <message>
        <source>redirect</source>
        <comment>failure kind</comment>
        <translation>转向</translation>
    </message>
    <message>
        <source>reply-too-large</source>
        <comment>failure kind</comment>
        <translation>回复过大</translation>
    </message>
    <message>
        <source>bad-reply</source>
        <comment>failure kind</comment>
        <translation>回复无法识别</translation>
    </message>
    <message>
        <source>unexpected-reply</source>
        <comment>failure kind</comment>
        <translation>回复不是推荐词列表</translation>
    </message>
    <message>
        <source>name-too-long</source>
        <comment>failure kind</comment>
        <translation>名称过长</translation>
    </message>
    <message>
        <source>other</source>
        <comment>failure kind</comment>
        <translation>未知错误</translation>
    </message>
</context>
<context>
    <name>QueryRunner</name>
    <message>
        <source>%1 failed (%2)</source>
        <translation>%1 失败（%2）</translation>
    </message>
    <message>
        <source>libcurl could not be loaded</source>
        <translation>无法载入 libcurl</translation>
    </message>
    <message>
        <source>curl_multi_init failed</source>
        <translation>curl_multi_init 失败</translation>
    </message>
</context>
<context>
    <name>ReceivedReply</name>
    <message>
        <source>unexpected reply (%1, not a JSON object with a &quot;result&quot; array)</source>
        <translation>回复不是推荐词列表（%1，不是带 &quot;result&quot; 数组的 JSON 对象）</translation>
    </message>
    <message>
        <source>no Content-Type</source>
        <translation>没有 Content-Type</translation>
    </message>
</context>
<context>
    <name>RootWordWriter</name>
    <message>
        <source>  (banned: %1)</source>
        <translation>  （违禁：%1）</translation>
    </message>
    <message>
        <source>heat</source>
        <comment>column heading</comment>
        <translation>热度</translation>
    </message>
    <message>
        <source>keywords</source>
        <comment>column heading</comment>
        <translation>关键词</translation>
    </message>
    <message>
        <source>count</source>
        <comment>column heading</comment>
        <translation>次数</translation>
    </message>
    <message>
        <source>best</source>
        <comment>column heading</comment>
        <translation>最佳</translation>
    </message>
    <message>
        <source>word</source>
        <comment>column heading</comment>
        <translation>词</translation>
    </message>
    <message>
        <source>keyword</source>
        <comment>column heading</comment>
        <translation>关键词</translation>
    </message>
</context>
<context>
    <name>RootsCommand</name>
    <message>
        <source>Put a &apos; before csv cells that a spreadsheet would take for a formula.</source>
        <translation>在表格软件会当作公式的 csv 单元格前加一个 &apos;。</translation>
    </message>
    <message>
        <source>Write to FILE instead of standard output, replacing it when done.</source>
        <translation>写到 FILE 而不是标准输出，完成后再替换它。</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <source>The names of the run whose keywords to analyse.</source>
        <translation>要分析其关键词的运行的宝贝名称。</translation>
    </message>
    <message>
        <source>--format takes one of %1, not %2</source>
        <translation>--format 只能是 %1 之一，而不是 %2</translation>
    </message>
    <message>
        <source>%1: %2 keywords, %3 root words, heat %4

</source>
        <translation>%1：关键词 %2 个，词根 %3 个，热度 %4

</translation>
    </message>
    <message>
        <source>List only the N hottest root words, or keywords with --word (default: all).</source>
        <translation>只列出热度最高的 N 个词根，用 --word 时则是 N 个关
键词（默认：全部）。</translation>
    </message>
    <message>
        <source>Output format: text, tsv, csv, jsonl or xlsx (default text).</source>
        <translation>输出格式：text、tsv、csv、jsonl 或 xlsx（默认 text）。</translation>
    </message>
    <message>
        <source>List the keywords holding this root word instead of the root words.</source>
        <translation>列出含有这个词根的关键词，而不是词根。</translation>
    </message>
    <message>
        <source>--word takes a word, not an empty text</source>
        <translation>--word 需要一个词，不能为空</translation>
    </message>
    <message>
        <source>no keyword of %1 holds the root word %2</source>
        <translation>%1 中没有含词根 %2 的关键词</translation>
    </message>
    <message>
        <source>cannot write the workbook %1: %2</source>
        <translation>无法写入工作簿 %1：%2</translation>
    </message>
    <message>
        <source>%1: %2 of %3 keywords hold %4, heat %5 of %6

</source>
        <translation>%1：%3 个关键词中有 %2 个含有 %4，热度 %5（共 %6）

</translation>
    </message>
    <message>
        <source>Usage: %1 roots [options] [--word WORD] NAME... | --run ID | --from FILE</source>
        <translation>用法：%1 roots [选项] [--word WORD] NAME... | --run ID | --from FILE</translation>
    </message>
    <message>
        <source>
Lists the root words (词根) of the keywords: each word with the number of keywords
holding it, the sum of their heat, the sum of their counts, the best place any of them
had, and the banned word it holds, hottest first (ties by the word). With --word,
the keywords holding that root word instead, hottest first: each with its heat, its
count as the service gave it, its best place and how many answers listed it.
</source>
        <translation>
列出关键词的词根：每个词及含有它的关键词数、这些关键词的热度之和、次数之和、
其中最好的名次，以及它含有的违禁词；热度高的在前（热度相同按词排列）。用 --word 时
改为列出含有这个词根的关键词，热度高的在前：每个关键词的热度、服务给出的次数、
最好的名次和列出它的回复数。
</translation>
    </message>
    <message>
        <source>
Formats:
  text   heat, keywords, count, best, word; &quot;(banned: 最)&quot; after a banned word
  tsv    columns word, keywords, heat, count, best_position, banned
  csv    the same columns, as RFC 4180 says
  jsonl  one JSON object a line with the same keys; banned is null when none
  xlsx   an Excel workbook with the same columns under Chinese titles (needs --output)
With --word: text shows heat, count, best, keyword; tsv, csv and jsonl have the
columns keyword, heat, count, best_position, appearances.

Exit status: 0 listed; 2 bad command line, unreadable history, file or word list, no
such run, or no keyword holding the --word; 4 the output could not be written.

Examples:
  %1 roots 枸杞 --top 20
  %1 roots --from 枸杞.tsv --format csv --output 枸杞-词根.csv
  %1 roots 枸杞 --format xlsx --output 枸杞-词根.xlsx
  %1 roots 枸杞 --word 宁夏
</source>
        <translation>
格式：
  text   热度、关键词、次数、最佳、词；违禁词后面标“（违禁：最）”
  tsv    列 word、keywords、heat、count、best_position、banned
  csv    同样的列，按 RFC 4180 书写
  jsonl  每行一个 JSON 对象，键同上；没有违禁词时 banned 为 null
  xlsx   Excel 工作簿，同样的列，列名为中文（需要 --output）
用 --word 时：text 显示热度、次数、最佳、关键词；tsv、csv 和 jsonl 的列为
keyword、heat、count、best_position、appearances。

退出状态：0 已列出；2 命令行有误，历史、文件或词表无法读取，没有这次运行，
或没有含 --word 的关键词；4 输出无法写入。

示例：
  %1 roots 枸杞 --top 20
  %1 roots --from 枸杞.tsv --format csv --output 枸杞-词根.csv
  %1 roots 枸杞 --format xlsx --output 枸杞-词根.xlsx
  %1 roots 枸杞 --word 宁夏
</translation>
    </message>
</context>
<context>
    <name>RunLock</name>
    <message>
        <source>cannot lock run %1 in %2: %3</source>
        <translation>无法锁定 %2 中的运行 %1：%3</translation>
    </message>
    <message>
        <source>error %1</source>
        <translation>错误 %1</translation>
    </message>
</context>
<context>
    <name>RunRecorder</name>
    <message>
        <source>run %1 is still running in another process</source>
        <translation>运行 %1 仍在另一个进程中进行</translation>
    </message>
    <message>
        <source>run %1 is already locked by another process</source>
        <translation>运行 %1 已被另一个进程锁定</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>无法写入 %1</translation>
    </message>
</context>
<context>
    <name>SqliteDatabase</name>
    <message>
        <source>SQLite (libsqlite3.so.0) cannot be loaded</source>
        <translation>无法载入 SQLite（libsqlite3.so.0）</translation>
    </message>
</context>
<context>
    <name>TitleBuilder</name>
    <message>
        <source>the budget must be at least 1 unit, not %1</source>
        <translation>预算至少要 1 个单位，而不是 %1</translation>
    </message>
    <message>
        <source>the words that must be in take %1 units, more than the budget of %2</source>
        <translation>必须放入的词要占 %1 个单位，超出了 %2 的预算</translation>
    </message>
</context>
<context>
    <name>TitleCommand</name>
    <message>
        <source>The most units the title may take (default %1: a Han character counts 2, an ASCII character 1).</source>
        <translation>标题最多占多少单位（默认 %1：一个汉字算 2，
一个 ASCII 字符算 1）。</translation>
    </message>
    <message>
        <source>Put WORD in the title (may be given again).</source>
        <translation>标题中必须有 WORD（可以多次给出）。</translation>
    </message>
    <message>
        <source>Leave out every root word holding WORD (may be given again).</source>
        <translation>不用含有 WORD 的词根（可以多次给出）。</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <source>The names of the run whose keywords to build the title from.</source>
        <translation>要用其关键词组成标题的运行的宝贝名称。</translation>
    </message>
    <message>
        <source>--%1 takes a word, not %2</source>
        <translation>--%1 需要一个词，而不是 %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 units, coverage %3 of the heat of %n keywords (%4)
</source>
        <translation>
            <numerusform>%1 / %2 单位，覆盖 %n 个关键词热度的 %3（%4）
</numerusform>
        </translation>
    </message>
    <message>
        <source>heat</source>
        <comment>column heading</comment>
        <translation>热度</translation>
    </message>
    <message>
        <source>word</source>
        <comment>column heading</comment>
        <translation>词</translation>
    </message>
    <message>
        <source>  (must)</source>
        <translation>  （必须）</translation>
    </message>
    <message>
        <source>  (banned: %1)</source>
        <translation>  （违禁：%1）</translation>
    </message>
    <message>
        <source>Usage: %1 title [options] NAME... | --run ID | --from FILE</source>
        <translation>用法：%1 title [选项] NAME... | --run ID | --from FILE</translation>
    </message>
    <message>
        <source>
Makes a listing title of the root words of the keywords: the --must words, then the
words with the most heat per unit, each taken while the title still fits the budget,
none twice and none the title already holds (枸杞 after 枸杞子); root words holding an --avoid word or a banned word are left out. The
marketplace counts a title in GBK bytes, 60 at most: a Han character or full-width
sign 2, an ASCII character 1. Each word goes where it stands in the hottest keyword
holding it; words are joined without spaces, but for one between two Latin words.
Prints the title, its length in units and its coverage (the share of all heat held
by keywords every word of which is in the title), then the words with their heat.
</source>
        <translation>
用关键词的词根组成商品标题：先放 --must 的词，再按每单位热度从高到低取词，只要
标题还放得下预算；不重复，也不取标题里已经包含的词（有了枸杞子就不再要枸杞）；
含有 --avoid 的词或违禁词的词根不用。淘宝按 GBK 字节数计算标题长度，最多 60：
一个汉字或全角符号算 2，一个 ASCII 字符算 1。每个词放在它在含有它的热度最高的
关键词中的位置；词与词之间不加空格，只有两个拉丁字母词之间加一个。
输出标题、它的长度（单位）和覆盖率（所有词都在标题中的关键词占全部热度的比例），
然后是各个词和它们的热度。
</translation>
    </message>
    <message>
        <source>
Exit status: 0 a title was made; 2 bad command line, unreadable history, file or word
list, no such run, or the --must words do not fit the budget; 4 the output could not
be written.

Examples:
  %1 title 枸杞
  %1 title 枸杞 --budget 40 --must 宁夏 --avoid 黑
  %1 title --from 枸杞.tsv
</source>
        <translation>
退出状态：0 已组成标题；2 命令行有误，历史、文件或词表无法读取，没有这次运行，
或 --must 的词超出预算；4 输出无法写入。

示例：
  %1 title 枸杞
  %1 title 枸杞 --budget 40 --must 宁夏 --avoid 黑
  %1 title --from 枸杞.tsv
</translation>
    </message>
</context>
<context>
    <name>WordList</name>
    <message>
        <source>line %1 is neither UTF-8 nor GBK text</source>
        <translation>第 %1 行既不是 UTF-8 也不是 GBK 文本</translation>
    </message>
    <message>
        <source>line %1 holds a NUL character</source>
        <translation>第 %1 行含有 NUL 字符</translation>
    </message>
    <message>
        <source>cannot read word list &quot;%1&quot;: %2</source>
        <translation>无法读取词表“%1”：%2</translation>
    </message>
    <message>
        <source>word list &quot;%1&quot;: %2</source>
        <translation>词表“%1”：%2</translation>
    </message>
</context>
<context>
    <name>XlsxTable</name>
    <message>
        <source>cannot create the workbook</source>
        <translation>无法创建工作簿</translation>
    </message>
    <message>
        <source>cannot create the worksheet</source>
        <translation>无法创建工作表</translation>
    </message>
    <message>
        <source>cannot make a temporary folder: %1</source>
        <translation>无法创建临时文件夹：%1</translation>
    </message>
    <message>
        <source>libxlsxwriter cannot be loaded</source>
        <translation>无法载入 libxlsxwriter</translation>
    </message>
</context>
</TS>
