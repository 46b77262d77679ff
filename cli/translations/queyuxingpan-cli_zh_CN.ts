<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AlertOutbox</name>
    <message>
        <source>history %1: %2: %3</source>
        <translation>历史记录 %1：%2：%3</translation>
    </message>
    <message>
        <source>cannot keep the alert</source>
        <translation>无法保存提醒</translation>
    </message>
    <message>
        <source>cannot read the outbox</source>
        <translation>无法读取待发提醒</translation>
    </message>
    <message>
        <source>cannot claim the alert</source>
        <translation>无法领取提醒</translation>
    </message>
    <message>
        <source>the robot&apos;s address is not in the secret store</source>
        <translation>机器人地址不在密钥库中</translation>
    </message>
    <message>
        <source>the signing secret is not in the secret store</source>
        <translation>加签密钥不在密钥库中</translation>
    </message>
    <message>
        <source>%1: not delivered (%2)</source>
        <translation>%1：未送达（%2）</translation>
    </message>
    <message>
        <source>cannot keep how the delivery went</source>
        <translation>无法保存发送结果</translation>
    </message>
    <message>
        <source>cannot read the alerts</source>
        <translation>无法读取提醒</translation>
    </message>
    <message>
        <source>cannot mark the alert seen</source>
        <translation>无法将提醒标为已读</translation>
    </message>
</context>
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
    <message>
        <source>%1 is larger than %2: no file of keywords this program wrote</source>
        <translation>%1 大于 %2，不是本程序写出的关键词文件</translation>
    </message>
    <message>
        <source>%1, line %2: longer than %3, which no row this program writes is</source>
        <translation>%1，第 %2 行：超过 %3，本程序写出的行不会这么长</translation>
    </message>
    <message>
        <source>%1: the file is not UTF-8 text</source>
        <translation>%1：文件不是 UTF-8 文本</translation>
    </message>
</context>
<context>
    <name>BlueCommand</name>
    <message>
        <source>Leave out keywords of fewer than N searchers (搜索人气; default: the export&apos;s median).</source>
        <translation>不列出搜索人气少于 N 的关键词（默认：导出数据的搜索人气中位数）。</translation>
    </message>
    <message>
        <source>List only the N best keywords (default: all).</source>
        <translation>只列出最好的 N 个关键词（默认：全部）。</translation>
    </message>
    <message>
        <source>Output format: text, tsv, csv, jsonl or xlsx (default text).</source>
        <translation>输出格式：text、tsv、csv、jsonl 或 xlsx（默认 text）。</translation>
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
        <source>The names of the run whose keywords to join with the data.</source>
        <translation>要与数据对照其关键词的运行的宝贝名称。</translation>
    </message>
    <message>
        <source>blue needs --data: an import&apos;s ID or an export file</source>
        <translation>blue 需要 --data：一次导入的编号或一个导出文件</translation>
    </message>
    <message>
        <source>--min-demand takes a number of 0 or more, not %1</source>
        <translation>--min-demand 需要一个不小于 0 的数，而不是 %1</translation>
    </message>
    <message>
        <source>--format takes one of %1, not %2</source>
        <translation>--format 只能是 %1 之一，而不是 %2</translation>
    </message>
    <message>
        <source>%1 has no column of searchers (%2) or none of listings (%3)</source>
        <translation>%1 没有搜索人数的列（%2）或没有商品数的列（%3）</translation>
    </message>
    <message>
        <source>%1 with %2: %3 of %4 keywords have at least %5 %6 and listings to compare</source>
        <translation>%1 对照 %2：%4 个关键词中有 %3 个的%6不少于 %5，且有商品数可比</translation>
    </message>
    <message>
        <source>Usage: %1 blue [options] --data ID|FILE NAME... | --run ID | --from FILE</source>
        <translation>用法：%1 blue [选项] --data ID|FILE NAME... | --run ID | --from FILE</translation>
    </message>
    <message>
        <source>
Lists the 蓝海词 of a run&apos;s keywords joined with the seller&apos;s own numbers: keywords
of many searchers and few competing listings, by 需求供给比 (搜索人气 ÷ 在线商品数),
the highest first. The keywords of the export that the run never found are listed
too (来源 导入). Keywords without both numbers, with no listings, or with fewer
searchers than --min-demand (default: the export&apos;s median) are left out.
</source>
        <translation>
把一次运行的关键词与卖家自己的数据对照，列出蓝海词：搜索的人多、竞争的商品少的关键词，
按需求供给比（搜索人气 ÷ 在线商品数）从高到低排列。导出数据中有、这次运行没找到的关键词
也列出（来源 导入）。两个数字不全、没有在线商品，或搜索人气少于 --min-demand（默认：
导出数据的中位数）的关键词不列出。
</translation>
    </message>
    <message>
        <source>
Exit status: 0 listed; 2 bad command line, unreadable history, file or data, no
such run or import, or data without 搜索人气 or 在线商品数; 4 the output could not
be written.

Examples:
  %1 blue 连衣裙 --data 1
  %1 blue 连衣裙 --data 搜索分析.xlsx --min-demand 500 --format xlsx --output 蓝海词.xlsx
</source>
        <translation>
退出状态：0 已列出；2 命令行有误，历史、文件或数据无法读取，没有这次运行或这次导入，
或数据中没有搜索人气或在线商品数；4 输出无法写入。

示例：
  %1 blue 连衣裙 --data 1
  %1 blue 连衣裙 --data 搜索分析.xlsx --min-demand 500 --format xlsx --output 蓝海词.xlsx
</translation>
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
    <name>DataOutput</name>
    <message>
        <source>cannot write the workbook %1: %2</source>
        <translation>无法写入工作簿 %1：%2</translation>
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
        <source>neither run %1 nor run %2 planned %3</source>
        <translation>运行 %1 和运行 %2 都没有计划 %3</translation>
    </message>
    <message>
        <source>
Compares two runs kept in the history. The runs of the names are those that planned
every one of them as a seed; by default the latest two of one kind that answered their
queries are compared, over those queries. For each query both runs answered it lists
the keywords new in the latest run, those dropped from it, those that moved, and count
changes (a keyword that moved and changed its count is both); queries a run planned
and got no answer for are counted, not compared.

Formats:
  text   grouped by query: &quot;+ kw (position, count)&quot; new, &quot;- kw (was position)&quot;
         dropped, &quot;~ kw 3→1&quot; moved, &quot;* kw count 980→1200 (+22.4%)&quot; count changed
  tsv    one row per change: query, change (new, dropped, moved or count), keyword,
         old_position, new_position, old_count, new_count; empty where none applies
  csv    the same columns, as RFC 4180 says
  jsonl  one JSON object per change with the same keys; null where none applies

Exit status: 0 compared; 2 bad command line, unreadable history, unknown run, a name
neither run planned or nothing to compare; 4 the output could not be written.
</source>
        <translation>
比较历史中的两次运行。这些名称的运行，是把其中每个名称都作为种子计划过的运行；
默认比较同一类中查询得到回复的最近两次运行，只比较这些查询。对两次运行都得到回复的
每个查询，列出最近一次运行中新的关键词、不再出现的关键词、名次变了的关键词和次数
变化（名次和次数都变了的关键词两样都算）；一次运行计划过却没有得到回复的查询只计数，
不比较。

格式：
  text   按查询分组：“+ 关键词 (名次, 次数)” 新，“- 关键词 (原名次)” 不再出现，
         “~ 关键词 3→1” 名次变化，“* 关键词 次数 980→1200 (+22.4%)” 次数变化
  tsv    每个变化一行：query、change（new、dropped、moved 或 count）、keyword、
         old_position、new_position、old_count、new_count；不适用的留空
  csv    同样的列，按 RFC 4180 书写
  jsonl  每个变化一个 JSON 对象，键同上；不适用的为 null

退出状态：0 已比较；2 命令行有误、历史无法读取、没有这次运行、有名称两次运行都没有计划
或没有可比较的；4 输出无法写入。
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
        <source>there is no history in %1 yet</source>
        <translation>%1 中还没有历史</translation>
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
        <source>names</source>
        <comment>column heading</comment>
        <translation>名称</translation>
    </message>
    <message>
        <source>refused</source>
        <comment>column heading</comment>
        <translation>被拒绝</translation>
    </message>
    <message>
        <source>listed</source>
        <comment>column heading</comment>
        <translation>列出次数</translation>
    </message>
    <message>
        <source>List at most the N newest runs (default: %1 without names, every run of the names given).</source>
        <translation>最多列出最新的 N 次运行（默认：没有名称时 %1 次，给出名称时列出这些名称的全部运行）。</translation>
    </message>
    <message>
        <source>Names whose runs to list; a run is listed when it planned every one of them. Without names, the latest runs are listed.</source>
        <translation>要列出其运行的宝贝名称；计划了全部这些名称的运行才列出。不给名称时列出最近的运行。</translation>
    </message>
    <message>
        <source>there are no runs in %1 yet</source>
        <translation>%1 中还没有运行</translation>
    </message>
    <message>
        <source>Usage: %1 history [--database FILE] [--limit N] [NAME...]</source>
        <translation>用法：%1 history [--database FILE] [--limit N] [NAME...]</translation>
    </message>
    <message>
        <source>
Lists the runs kept in the history that planned every one of the names as a seed,
or the latest runs when no name is given, newest first: run id, start (local
time), kind (mining, or the window&apos;s lookup), status (running, finished,
interrupted, refused, output-failed; a run that was killed is interrupted),
queries recorded, queries answered, keywords listed (every answer&apos;s, repeats
included: a keyword two queries list counts twice), the times the service
refused a query (each was asked again, more slowly) and the run&apos;s names. The
file is only read.
</source>
        <translation>
列出历史中把其中每个名称都作为种子计划过的运行，不给名称时列出最近的运行，最新的在前：
运行编号、开始时间（本地时间）、类型（挖掘，或窗口的查询）、状态（运行中、已完成、
已中断、被拒绝、输出失败；被强行结束的运行算作已中断）、记录的查询数、得到回复的
查询数、列出的关键词数（每个回复列出的都算，重复的也算：两个查询都列出的关键词算两次）、
服务拒绝查询的次数（每次都放慢后重新查询）和这次运行的名称。
只读取文件，不作改动。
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
    <message numerus="yes">
        <source>
%1 new, %2 dropped, %3 moved, %4 in %n query(s)
</source>
        <translation>
            <numerusform>
新 %1 个，不再出现 %2 个，名次变化 %3 个，%4，共 %n 次查询
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n count(s) changed</source>
        <translation>
            <numerusform>次数变化 %n 个</numerusform>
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
        <source>cannot be set up (%1)</source>
        <translation>无法建立（%1）</translation>
    </message>
    <message>
        <source>cannot be opened: %1 beside it %2</source>
        <translation>无法打开：它旁边的 %1 %2</translation>
    </message>
    <message>
        <source>has %1 names (hard links); it is recorded into only under one name: remove the other links, or copy the file</source>
        <translation>有 %1 个名字（硬链接）；只有一个名字的历史文件才能记录：请删掉其余的链接，或者复制一份文件</translation>
    </message>
    <message>
        <source>is of an unknown format (format %1), perhaps written by a newer version of the program (this version reads formats up to %2)</source>
        <translation>是未知的格式（第 %1 版格式），也许是新版本的程序写的（本版本最多能读第 %2 版）</translation>
    </message>
    <message>
        <source>is of an older format (format %1; this version reads format %2): it is read once a mining run or the window, which record into it, have brought it up to date</source>
        <translation>是旧版格式（第 %1 版格式；本版本读第 %2 版）：要等挖掘运行或窗口（它们会往里记录）把它升级后才能读取</translation>
    </message>
    <message>
        <source>the history is damaged: %1</source>
        <translation>历史记录已损坏：%1</translation>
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
    <message>
        <source>could not read the queries of run %1</source>
        <translation>无法读取运行 %1 的查询</translation>
    </message>
    <message>
        <source>run %1 holds %2 queries and %3 keywords where %4 and %5 were recorded</source>
        <translation>运行 %1 只读得到 %2 次查询和 %3 个关键词，而记录的是 %4 次和 %5 个</translation>
    </message>
    <message>
        <source>%1 runs can be read where %2 were recorded</source>
        <translation>只读得到 %1 次运行，而记录的是 %2 次</translation>
    </message>
    <message>
        <source>%1 names of runs can be read where the runs list %2</source>
        <translation>只读得到 %1 个运行名称，而各次运行列出的是 %2 个</translation>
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
    <message>
        <source>the history is damaged: %1</source>
        <translation>历史记录已损坏：%1</translation>
    </message>
</context>
<context>
    <name>HistoryWriter</name>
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
    <message>
        <source>%1: the file was removed, moved away or replaced; what was recorded before stays in the file that was opened, and nothing more is recorded</source>
        <translation>%1：文件已被删除、移走或替换；之前记录的内容留在当初打开的那个文件里，之后不再记录</translation>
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
    <name>ImportCommand</name>
    <message>
        <source>A name the export belongs to (may be given more than once; default: the names of the history&apos;s runs that its keywords hold).</source>
        <translation>导出数据所属的宝贝名称（可给多次；默认：历史中其关键词含有的运行名称）。</translation>
    </message>
    <message>
        <source>Read this sheet of the workbook instead of the first.</source>
        <translation>读取工作簿中的这个工作表，而不是第一个。</translation>
    </message>
    <message>
        <source>List the imports kept in the history.</source>
        <translation>列出历史中保存的导入。</translation>
    </message>
    <message>
        <source>Delete the import ID from the history.</source>
        <translation>从历史中删除编号为 ID 的导入。</translation>
    </message>
    <message>
        <source>Keep the imports in FILE instead of %1.</source>
        <translation>把导入保存在 FILE 中，而不是 %1。</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <source>The analytics export to import (.xlsx, .csv or .tsv).</source>
        <translation>要导入的数据分析导出文件（.xlsx、.csv 或 .tsv）。</translation>
    </message>
    <message>
        <source>import takes one export file, or --list, or --delete ID</source>
        <translation>import 需要一个导出文件，或 --list，或 --delete ID</translation>
    </message>
    <message>
        <source>--name and --sheet go with an export file to import</source>
        <translation>--name 和 --sheet 只能与要导入的导出文件一起用</translation>
    </message>
    <message>
        <source>cannot read the history&apos;s runs: %1</source>
        <translation>无法读取历史中的运行：%1</translation>
    </message>
    <message>
        <source>cannot keep the import in the history: %1</source>
        <translation>无法把导入保存到历史中：%1</translation>
    </message>
    <message>
        <source>import %1: the same content was imported before; it is kept once</source>
        <translation>导入 %1：同样的内容以前导入过，只保存一份</translation>
    </message>
    <message numerus="yes">
        <source>import %1: %n keyword(s) from %2</source>
        <translation>
            <numerusform>导入 %1：来自 %2 的 %n 个关键词</numerusform>
        </translation>
    </message>
    <message>
        <source>period: %1</source>
        <translation>统计时间：%1</translation>
    </message>
    <message>
        <source>columns: %1</source>
        <translation>列：%1</translation>
    </message>
    <message>
        <source>names: none (no run&apos;s name is in its keywords; give --name)</source>
        <translation>名称：无（它的关键词中没有哪次运行的名称；请用 --name 指定）</translation>
    </message>
    <message>
        <source>names: %1</source>
        <translation>名称：%1</translation>
    </message>
    <message>
        <source>cannot read the imports of the history: %1</source>
        <translation>无法读取历史中的导入：%1</translation>
    </message>
    <message>
        <source>import</source>
        <comment>column heading</comment>
        <translation>导入</translation>
    </message>
    <message>
        <source>imported</source>
        <comment>column heading</comment>
        <translation>导入时间</translation>
    </message>
    <message>
        <source>period</source>
        <comment>column heading</comment>
        <translation>统计时间</translation>
    </message>
    <message>
        <source>keywords</source>
        <comment>column heading</comment>
        <translation>关键词数</translation>
    </message>
    <message>
        <source>names</source>
        <comment>column heading</comment>
        <translation>名称</translation>
    </message>
    <message>
        <source>file</source>
        <comment>column heading</comment>
        <translation>文件</translation>
    </message>
    <message>
        <source>cannot delete the import: %1</source>
        <translation>无法删除导入：%1</translation>
    </message>
    <message>
        <source>there is no import %1 (see import --list)</source>
        <translation>没有导入 %1（见 import --list）</translation>
    </message>
    <message>
        <source>deleted import %1</source>
        <translation>已删除导入 %1</translation>
    </message>
    <message>
        <source>Usage: %1 import FILE [--name NAME]... [--sheet NAME] | --list | --delete ID</source>
        <translation>用法：%1 import FILE [--name NAME]... [--sheet NAME] | --list | --delete ID</translation>
    </message>
    <message>
        <source>
Keeps the seller&apos;s own analytics export (the marketplace&apos;s search analysis saved
as .xlsx, .csv or .tsv, UTF-8 or GBK) in the history, to use with roots --data
and blue --data. The header is the first row holding a keyword column (搜索词,
关键词, 关键字, 词, 搜索关键词); title lines above it are skipped, and a period
such as 统计时间：2026-12-01 ~ 2026-12-30 is kept. Values are read as the pages
write them: 1,234; 12.34% (a share); 1.2万; a range 1,000-2,000 (its middle);
-, -- and blank are missing. A value that cannot be read is missing, never 0, and
said. A file that cannot be read, or has no keyword column, is refused and
nothing is kept. The same content imported twice is kept once.

Exit status: 0 done; 2 bad command line, a refused file, a history that cannot
be opened or written, or no such import; 4 the output could not be written.

Examples:
  %1 import 搜索分析.xlsx --name 连衣裙
  %1 import --list
  %1 roots 连衣裙 --data 1
</source>
        <translation>
把卖家自己的数据分析导出（平台搜索分析保存的 .xlsx、.csv 或 .tsv，UTF-8 或 GBK）保存到
历史中，供 roots --data 和 blue --data 使用。表头是第一个含关键词列（搜索词、关键词、
关键字、词、搜索关键词）的行；它上面的标题行跳过，其中的统计时间（如
统计时间：2026-12-01 ~ 2026-12-30）保存下来。数值按页面的写法读取：1,234；12.34%（比率）；
1.2万；范围 1,000-2,000（取中间值）；-、-- 和空白为缺失。无法读取的值算作缺失，绝不当 0，
并会说明。无法读取或没有关键词列的文件会被拒绝，什么都不保存。同样的内容导入两次只保存一份。

退出状态：0 完成；2 命令行有误、文件被拒绝、历史无法打开或写入，或没有这次导入；
4 输出无法写入。

示例：
  %1 import 搜索分析.xlsx --name 连衣裙
  %1 import --list
  %1 roots 连衣裙 --data 1
</translation>
    </message>
</context>
<context>
    <name>ImportData</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is larger than an export is read: %2</source>
        <translation>%1 超过了导出文件读取的上限：%2</translation>
    </message>
    <message>
        <source>%1 is neither UTF-8 nor GBK text</source>
        <translation>%1 既不是 UTF-8 也不是 GBK 文本</translation>
    </message>
    <message>
        <source>%1 is no table: the quoted cell of row %2 does not end</source>
        <translation>%1 不是表格：第 %2 行带引号的单元格没有结束</translation>
    </message>
    <message>
        <source>%1 is no workbook that can be read: %2</source>
        <translation>%1 不是可以读取的工作簿：%2</translation>
    </message>
    <message>
        <source>%1 is an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx or .csv in Excel or WPS and import that</source>
        <translation>%1 是 Excel 97-2003 工作簿（.xls），无法读取：请在 Excel 或 WPS 中另存为 .xlsx 或 .csv 再导入</translation>
    </message>
    <message>
        <source>%1 is no .xlsx, .csv or .tsv file</source>
        <translation>%1 不是 .xlsx、.csv 或 .tsv 文件</translation>
    </message>
    <message>
        <source>%1 has no keyword column: no row holds one of the headers 搜索词, 关键词, 关键字, 词, 搜索关键词</source>
        <translation>%1 没有关键词列：没有哪一行含有表头 搜索词、关键词、关键字、词、搜索关键词 之一</translation>
    </message>
    <message>
        <source>%1 has no keyword below its header in row %2</source>
        <translation>%1 第 %2 行的表头下面没有关键词</translation>
    </message>
    <message>
        <source>row %1 %2 %3</source>
        <translation>第 %1 行 %2 %3</translation>
    </message>
    <message numerus="yes">
        <source>%n value(s) could not be read and count as missing: %1</source>
        <translation>
            <numerusform>%n 个值无法读取，按缺失计：%1</numerusform>
        </translation>
    </message>
    <message>
        <source>, </source>
        <translation>，</translation>
    </message>
    <message>
        <source>...</source>
        <translation>……</translation>
    </message>
    <message>
        <source>The seller&apos;s own numbers: an import kept in the history (its ID, see import --list) or an export file (.xlsx, .csv, .tsv) read without keeping it.</source>
        <translation>卖家自己的数据：历史中保存的一次导入（它的编号，见 import --list），或一个只读取不保存的导出文件（.xlsx、.csv、.tsv）。</translation>
    </message>
    <message>
        <source>there are no imports in %1 yet</source>
        <translation>%1 中还没有导入</translation>
    </message>
    <message>
        <source>cannot read the imports of the history: %1</source>
        <translation>无法读取历史中的导入：%1</translation>
    </message>
    <message>
        <source>there is no import %1 (see import --list)</source>
        <translation>没有导入 %1（见 import --list）</translation>
    </message>
    <message>
        <source>import %1 (%2)</source>
        <translation>导入 %1（%2）</translation>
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
    <message numerus="yes">
        <source>wrote %n rows to %1</source>
        <translation>
            <numerusform>已写入 %n 行到 %1</numerusform>
        </translation>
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
        <source>Before the first retry of a request wait a random time below MS milliseconds, below twice that before the second, and so on, up to 30 s (default 500); when the service asks for a wait (Retry-After), wait that long instead.</source>
        <translation>请求第一次重试前等待一个小于 MS 毫秒的随机时间，
第二次前小于它的两倍，依此类推，
最多 30 秒（默认 500）；
服务要求等待时（Retry-After），
改为等待服务要求的时间。</translation>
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
        <source>Try a request again up to N times after a transport failure, a 5xx status or a reply that is not suggestions (default 1; 0: send it once); a refused request goes back in line without using up a retry.</source>
        <translation>传输失败、5xx 状态或回复不是推荐词后，同一请求最多重试 N 次
（默认 1；0：只发一次）；被拒绝的请求重新排队，不占重试次数。</translation>
    </message>
    <message>
        <source>
Formats:
  lines  the keywords, one a line; a backslash, CR or LF inside a keyword is written
         \\, \r, \n, so that each keyword stays on one line
  tsv    columns seed, query, level, position, keyword, count under a header line; a
         backslash, tab, CR or LF inside a value is written \\, \t, \r, \n
  csv    the same columns, quoted as RFC 4180 says, lines ending in CRLF; a file
         begins with a UTF-8 byte-order mark, so that Excel and WPS read it as UTF-8
  jsonl  one JSON object a line with the same keys; count is a number when the service
         gave a whole number, else its text, or null when it gave none
  dot    a Graphviz graph of query -&gt; keyword edges, labelled with the counts; the
         names&apos; expansions hang off their names by dashed edges; &amp;, &lt; and &gt; in a label
         are written as HTML entities, which Graphviz shows as they were
  xlsx   the window&apos;s Excel workbook (关键词, 次数, 层级, 来源; counts and levels as
         numbers), written when the run ends; needs --output FILE, a regular file
On a terminal, control characters in a keyword (such as ESC) are shown escaped, \xHH
(\u00HH in jsonl). Text that is not valid Unicode is written as U+FFFD.
In a csv or tsv file (--output, a regular file) a cell that starts with =, +, -, @, tab
or CR (numbers aside) gets a &apos; before it, so that a spreadsheet shows it as text instead
of running it as a formula; --csv-raw writes it as it is. Standard output, pipes and
devices get the cells as they are, for scripts, unless --csv-safe is given.

Rows come out by level, then in the order the queries were planned, then by their place in
the reply, however the replies arrive: the same replies give the same bytes. A keyword that
was found before is neither printed nor queried again.

A failed query gets a line on standard error: its name, the kind of failure and a message.

Pace:
A request the service refuses (a 429, a 503 with Retry-After, a redirect to another host,
or a page instead of suggestions while most requests get one) goes back in line, and the
run slows down: twice the interval (at least 100 ms) and half as many requests at once,
at most once per interval, down to one at a time --max-interval apart. A request refused
twice waits until the others have been sent. After 3 answers in a row the run speeds up
by a quarter of a request a second and one more at once, back to --concurrency and
--interval. The progress line shows the pace while it is slower than asked. Five refusals
in a row at the slowest pace stop the run: &quot;the service is refusing queries&quot;, exit status
5. A page instead of suggestions for a few names only is their failure, after --retries.
A 429 or 503 reply with Retry-After holds every request for as long as it asks, up to
30 s; its own request waits the whole time asked before it is sent again (more than an
hour: it fails), and the progress line shows the wait.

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
       a history that cannot be opened, an output that is the history or an input,
       no run to resume, or one still running in another process); nothing was sent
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
  csv    同样的列，按 RFC 4180 加引号，行以 CRLF 结束；写入文件时以 UTF-8 字节顺序标记
         开头，使 Excel 和 WPS 按 UTF-8 读取
  jsonl  每行一个 JSON 对象，键同上；服务给出整数时 count 是数字，否则是它的
         文本，没有给出时为 null
  dot    Graphviz 图，边从查询指向关键词，标上次数；名称的扩展用虚线挂在名称下；
         标签中的 &amp;、&lt; 和 &gt; 写作 HTML 实体，Graphviz 会按原样显示
  xlsx   窗口导出的 Excel 工作簿（关键词、次数、层级、来源；次数和层级是数字），
         运行结束时写出；需要 --output FILE，且必须是普通文件
在终端上，关键词中的控制字符（如 ESC）转义显示为 \xHH（jsonl 中为 \u00HH）。
不是有效 Unicode 的文本写作 U+FFFD。
写入 csv 或 tsv 文件（--output 指定的普通文件）时，以 =、+、-、@、制表符或 CR 开头的单元格
（数字除外）前面加一个 &apos;，使电子表格把它显示为文本，而不是当作公式运行；--csv-raw 原样写出。
标准输出、管道和设备供脚本读取，单元格原样写出，除非给出 --csv-safe。

结果先按层级，再按查询计划的顺序，再按在回复中的名次输出，与回复到达的先后无关：
同样的回复总是得到同样的字节。之前找到过的关键词不再输出，也不再查询。

查询失败时，在标准错误上写一行：查询的名称、失败的类型和说明。

速度：
服务拒绝的请求（429、带 Retry-After 的 503、转向别的主机，以及多数请求都得到网页
而不是推荐词时的网页）重新排队，运行随之放慢：间隔加倍（至少 100 毫秒），同时请求数
减半，每个间隔内最多放慢一次，最慢到一次一个、间隔 --max-interval。被拒绝两次的请求
等其他请求都发出后再发。连续 3 次得到回复后，每秒多四分之一个请求、同时多一个，直到
恢复 --concurrency 和 --interval。速度比要求的慢时，进度行会显示当前速度。在最慢速度
下连续被拒绝 5 次，运行停止：“服务拒绝了查询”，退出状态 5。只有少数名称得到网页时，
算作这些查询失败（先按 --retries 重试）。带 Retry-After 的 429 或 503 回复让所有请求
按它要求的时间等待，最多 30 秒；它自己的请求等满要求的时间才再发（超过一小时的算作
失败），进度行会显示这段等待。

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
       输出就是历史文件或某个输入、没有可继续的运行，或它仍在另一个进程中进行）；没有发送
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
        <source>%1: the first line, %2, is a table&apos;s header; it was left out</source>
        <translation>%1：第一行 %2 是表格的表头，已跳过</translation>
    </message>
    <message>
        <source>%1 holds more than %2: no list of names or suffixes</source>
        <translation>%1 超过 %2，不是名称或后缀列表</translation>
    </message>
    <message>
        <source>%1, line %2: longer than %3, which no name or suffix is</source>
        <translation>%1，第 %2 行：超过 %3，名称或后缀不会这么长</translation>
    </message>
    <message>
        <source>%1, line %2: UTF-8 text in a file read as GBK, as when two files of different encodings are joined; save the file in one encoding</source>
        <translation>%1，第 %2 行：文件按 GBK 读取，这一行却是 UTF-8 文本，像是把不同编码的文件拼接在了一起；请把文件保存为同一种编码</translation>
    </message>
    <message>
        <source>Asks Taobao&apos;s search-suggestion service which keywords it suggests for item names,
and mines the long tail: each name followed by each letter or digit, then the
keywords found, level after level. Each keyword is listed once, credited to the
first query that found it, with the service&apos;s count.

Names come from the arguments or, when none is given, from --input FILE or
standard input, one a line (UTF-8, or GBK as Chinese Windows tools save it;
lines end at LF, CRLF or CR); a first line whose first cell is a column title
(宝贝名称, 关键词, title...) is a table&apos;s header and left out. Arguments and
lines alike: white space and byte-order marks around a name are removed, blank
names are skipped, and text that is not UTF-8 (nor GBK, in a file) or holds a
NUL is refused, as is a file that mixes the two.

Commands (the first argument that is no option nor an option&apos;s value, the options
before it being the command&apos;s; put -- before a name that is a command word):
  history [NAME...]  the latest runs in the history, or those of the names
  diff NAME...       what changed between the last two runs of the names
  radar NAME...      what is new, rising, falling and gone over their last runs
  roots NAME...      the root words (词根) of the last run&apos;s keywords, hottest first
  title NAME...      a listing title of at most 60 units from those root words
  cut NAME...        each keyword of the last run with the words it is cut into
  import FILE        keep the seller&apos;s own analytics export (搜索人气...) in the history
  blue NAME...       the 蓝海词 of the run by that export&apos;s demand and supply
See &quot;history --help&quot;, &quot;diff --help&quot;, &quot;radar --help&quot;, &quot;roots --help&quot;,
&quot;title --help&quot;, &quot;cut --help&quot;, &quot;import --help&quot; and &quot;blue --help&quot;.</source>
        <translation>向淘宝的搜索下拉推荐服务查询宝贝名称的推荐关键词，并挖掘长尾词：每个名称后接
每个字母或数字，再查询找到的关键词，一层接一层。每个关键词只列出一次，记在最先找到
它的查询名下，附上服务给出的次数。

宝贝名称取自参数；没有参数时取自 --input FILE 或标准输入，每行一个（UTF-8，或中文
Windows 工具保存的 GBK；行以 LF、CRLF 或 CR 结束）；第一行的第一格若是列标题
（宝贝名称、关键词、title……），就是表格的表头，跳过不查。参数和行都一样：去掉名称
两端的空白和字节顺序标记，跳过空名称，拒绝不是 UTF-8（文件中也不是 GBK）或含 NUL
的文本，也拒绝混用这两种编码的文件。

命令（第一个既不是选项也不是选项值的参数；它前面的选项属于这个命令；名称恰好是
命令词时，在它前面加 --）：
  history [NAME...]  历史中最近的运行，或查询过这些名称的运行
  diff NAME...       这些名称最近两次运行之间的变化
  radar NAME...      这些名称最近几次运行中的新词、上升、下降和消失的关键词
  roots NAME...      上一次运行的关键词的词根，热度高的在前
  title NAME...      用这些词根组成一个不超过 60 个单位的商品标题
  cut NAME...        上一次运行的每个关键词及其切分出的词
  import FILE        把卖家自己的数据分析导出（搜索人气……）保存到历史中
  blue NAME...       按这份导出数据的需求和供给列出这次运行的蓝海词
见 &quot;history --help&quot;、&quot;diff --help&quot;、&quot;radar --help&quot;、&quot;roots --help&quot;、
&quot;title --help&quot;、&quot;cut --help&quot;、&quot;import --help&quot; 和 &quot;blue --help&quot;。</translation>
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
    <message>
        <source>--csv-safe and --csv-raw contradict each other</source>
        <translation>--csv-safe 和 --csv-raw 互相矛盾</translation>
    </message>
    <message>
        <source>--csv-safe applies to --format csv or tsv only</source>
        <translation>--csv-safe 只能与 --format csv 或 tsv 一起用</translation>
    </message>
    <message>
        <source>--csv-raw applies to --format csv or tsv only</source>
        <translation>--csv-raw 只能与 --format csv 或 tsv 一起用</translation>
    </message>
    <message>
        <source>With --format csv or tsv: write a &apos; before a cell that starts with =, +, -, @, tab or CR (numbers aside), so that a spreadsheet cannot take it for a formula, also on standard output (a file gets it without asking).</source>
        <translation>与 --format csv 或 tsv 一起用：在以 =、+、-、@、制表符或 CR 开头的单元格（数字除外）前面加一个 &apos;，使电子表格不会把它当作公式，标准输出上也这样（写入文件时不用要求也会这样）。</translation>
    </message>
    <message>
        <source>With --format csv or tsv: write every cell as it is, also into a file, where cells that a spreadsheet would take for a formula otherwise get a &apos; before them.</source>
        <translation>与 --format csv 或 tsv 一起用：每个单元格都原样写出，写入文件时也是；否则文件中电子表格会当作公式的单元格前面会加一个 &apos;。</translation>
    </message>
    <message>
        <source>--output %1 is the file that %2 reads (%3); writing there would replace an input of this run</source>
        <translation>--output %1 就是 %2 读取的文件（%3）；写到那里会替换这次运行的输入</translation>
    </message>
    <message>
        <source>--output %1 is the file on standard input; writing there would replace an input of this run</source>
        <translation>--output %1 就是标准输入的文件；写到那里会替换这次运行的输入</translation>
    </message>
    <message>
        <source>In a csv or tsv file (--output, a regular file) a cell that starts with =, +,
-, @, tab or CR (numbers aside) gets a &apos; before it, against spreadsheet
formulas (--csv-raw: as it is; --csv-safe: on standard output too), and a csv
file starts with a UTF-8 byte-order mark, for Excel and WPS.
</source>
        <translation>写入 csv 或 tsv 文件（--output 指定的普通文件）时，以 =、+、-、@、制表符或 CR
开头的单元格（数字除外）前面加一个 &apos;，防止电子表格当作公式运行（--csv-raw：原样写出；
--csv-safe：标准输出上也这样），csv 文件以 UTF-8 字节顺序标记开头，供 Excel 和 WPS 读取。
</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n 字节</numerusform>
        </translation>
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
    <message>
        <source>  the service asked to wait %1 s, %2 s left</source>
        <translation>  服务要求等待 %1 秒，还剩 %2 秒</translation>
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
    <name>RadarCommand</name>
    <message>
        <source>Read the history from FILE instead of %1.</source>
        <translation>从 FILE 读取历史，而不是 %1。</translation>
    </message>
    <message>
        <source>Compare the last N runs of the names (default %1).</source>
        <translation>比较这些名称最近的 N 次运行（默认 %1）。</translation>
    </message>
    <message>
        <source>Leave out rises and falls smaller than N percent (default 0: every change).</source>
        <translation>不列出小于 N% 的上升和下降（默认 0：每个变化都列出）。</translation>
    </message>
    <message>
        <source>Output format: text, tsv, csv, jsonl or xlsx (default text).</source>
        <translation>输出格式：text、tsv、csv、jsonl 或 xlsx（默认 text）。</translation>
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
        <translation>要比较其运行的宝贝名称：比较计划了全部这些名称的运行，只比较它们的查询。</translation>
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
        <source>radar needs the names of the runs to compare</source>
        <translation>radar 需要待比较的运行的宝贝名称</translation>
    </message>
    <message>
        <source>no runs of these names in %1</source>
        <translation>%1 中没有这些名称的运行</translation>
    </message>
    <message>
        <source>nothing to compare: only one run of these names with the options of their latest, run %1 of %2</source>
        <translation>没有可比较的：这些名称用最近一次运行的选项只运行过一次，即 %2 的运行 %1</translation>
    </message>
    <message>
        <source>cannot write the workbook %1: %2</source>
        <translation>无法写入工作簿 %1：%2</translation>
    </message>
    <message>
        <source>Usage: %1 radar [options] NAME... [--runs N]</source>
        <translation>用法：%1 radar [选项] NAME... [--runs N]</translation>
    </message>
    <message>
        <source>
Compares the last runs of the names kept in the history: the newest mining run that
planned every one of them and answered a query (the window&apos;s lookups only for names
never mined), and the runs before it made with the same options (an edited option set
starts afresh), over the queries every one of those runs answered (a query refused or
failed in one of them is left out). Per name:
  new       listed in the latest run, in none of the earlier ones
  rising    a better best place in the latest two runs than in the ones before, or
            the same place and listed by more queries
  falling   a worse best place in the latest two runs, or listed by fewer queries
  vanished  listed in an earlier run, in neither of the latest two
and the root words whose heat (as &quot;roots&quot; counts it) rose or fell most, the mean of
the latest two runs against that of the ones before. Of two runs, the latest one
stands for the latest two.

Formats:
  text   by name and class, each keyword with its places run by run (&quot;—&quot;: not listed)
  tsv    one row per keyword or root word: name, class (new, rising, falling,
         vanished, hotter_root, cooler_root), word, trail (places, or heat, run by
         run), best_before, best_recent, queries_before, queries_recent, heat_before,
         heat_recent, change_percent; empty where none applies
  csv    the same columns, as RFC 4180 says
  jsonl  one JSON object per row with the same keys (trail as an array); null where
         none applies
  xlsx   an Excel workbook with the same columns under Chinese titles (needs --output)

Exit status: 0 compared; 2 bad command line, unreadable history or nothing to compare;
4 the output could not be written.

Examples:
  %1 radar 枸杞
  %1 radar 枸杞 --runs 14 --format xlsx --output 枸杞-雷达.xlsx
</source>
        <translation>
比较历史中这些名称最近的几次运行：最近一次计划了全部这些名称并有查询得到回复的挖掘
（只有从未挖掘过的名称才用窗口中的查询），以及它之前用同样的选项做的运行（选项改过就从头
算起），只比较这些运行每次都得到回复的查询（某次运行中被拒绝或失败的查询不比较）。按名称
列出：
  新词      最近一次运行中有，之前的运行中都没有
  上升      最近两次运行中的最佳名次比之前的好，或名次相同而列出它的查询更多
  下降      最近两次运行中的最佳名次比之前的差，或列出它的查询更少
  消失      之前的运行中有，最近两次都没有
以及热度（按 &quot;roots&quot; 的算法）升得最多和降得最多的词根：最近两次运行的平均热度与
之前各次的平均热度相比。只有两次运行时，最近一次就代表最近两次。

格式：
  text   按名称和类别列出，每个关键词附上各次运行中的名次（“—”：未列出）
  tsv    每个关键词或词根一行：name、class（new、rising、falling、vanished、
         hotter_root、cooler_root）、word、trail（各次运行的名次或热度）、
         best_before、best_recent、queries_before、queries_recent、heat_before、
         heat_recent、change_percent；不适用的留空
  csv    同样的列，按 RFC 4180 书写
  jsonl  每行一个 JSON 对象，键同上（trail 为数组）；不适用的为 null
  xlsx   Excel 工作簿，同样的列，列标题为中文（需要 --output）

退出状态：0 已比较；2 命令行有误、历史无法读取或没有可比较的；4 输出无法写入。

示例：
  %1 radar 枸杞
  %1 radar 枸杞 --runs 14 --format xlsx --output 枸杞-雷达.xlsx
</translation>
    </message>
    <message>
        <source>Compare the runs of the watch NAME, of its names, instead of names given.</source>
        <translation>比较监控 NAME 的运行（即它的宝贝名称的运行），代替给出名称。</translation>
    </message>
    <message>
        <source>give the names or --watch, not both</source>
        <translation>请给出名称或 --watch，不要两者都给</translation>
    </message>
    <message>
        <source>there is no watch named %1 in %2</source>
        <translation>%2 中没有名为 %1 的监控</translation>
    </message>
</context>
<context>
    <name>RadarWriter</name>
    <message>
        <source>run %1 of %2</source>
        <translation>%2 的运行 %1</translation>
    </message>
    <message>
        <source>New (%1)</source>
        <translation>新词 (%1)</translation>
    </message>
    <message>
        <source>Rising (%1)</source>
        <translation>上升 (%1)</translation>
    </message>
    <message>
        <source>Falling (%1)</source>
        <translation>下降 (%1)</translation>
    </message>
    <message>
        <source>Vanished (%1)</source>
        <translation>消失 (%1)</translation>
    </message>
    <message>
        <source>was %1</source>
        <translation>原为 %1</translation>
    </message>
    <message>
        <source>%1, in %2→%3 queries</source>
        <translation>%1，查询数 %2→%3</translation>
    </message>
    <message>
        <source>no runs compared
</source>
        <translation>没有比较任何运行
</translation>
    </message>
    <message numerus="yes">
        <source>%n run(s) compared: %1 … %2
</source>
        <translation>
            <numerusform>比较了 %n 次运行：%1 … %2
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>over %n query(s) that every one of them answered</source>
        <translation>
            <numerusform>只比较每次运行都得到回复的 %n 个查询</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n query(s) answered by only some of them left out</source>
        <translation>
            <numerusform>；只在部分运行中得到回复的 %n 个查询不比较</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n run(s) of these names made with other options left out
</source>
        <translation>
            <numerusform>这些名称用其他选项做的 %n 次运行不比较
</numerusform>
        </translation>
    </message>
    <message>
        <source>  places %1
</source>
        <translation>  各次名次 %1
</translation>
    </message>
    <message>
        <source>Root words gaining heat (%1)</source>
        <translation>升温词根 (%1)</translation>
    </message>
    <message>
        <source>Root words losing heat (%1)</source>
        <translation>降温词根 (%1)</translation>
    </message>
    <message>
        <source>  heat %1
</source>
        <translation>  各次热度 %1
</translation>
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
    <message>
        <source>unexpected reply (%1, not a JSON object)</source>
        <translation>回复不是推荐词列表（%1，不是 JSON 对象）</translation>
    </message>
</context>
<context>
    <name>RobotMessage</name>
    <message>
        <source>HTTP status %1</source>
        <translation>HTTP 状态 %1</translation>
    </message>
    <message>
        <source>an answer that is not the robot&apos;s</source>
        <translation>回复不是机器人的回复</translation>
    </message>
    <message>
        <source>the robot answered %1: %2</source>
        <translation>机器人回复 %1：%2</translation>
    </message>
    <message>
        <source>%1 is no web address</source>
        <translation>%1 不是网址</translation>
    </message>
    <message>
        <source>%1 is not an https address</source>
        <translation>%1 不是 https 地址</translation>
    </message>
    <message>
        <source>%1 has no access_token: copy the robot&apos;s whole webhook address</source>
        <translation>%1 中没有 access_token：请复制机器人完整的 webhook 地址</translation>
    </message>
    <message>
        <source>%1 has no key: copy the robot&apos;s whole webhook address</source>
        <translation>%1 中没有 key：请复制机器人完整的 webhook 地址</translation>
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
        <source>With --data: order the root words by this column of numbers, the largest first (搜索人气合计, 需求供给比...).</source>
        <translation>与 --data 一起用：按这一列数字排列词根，大的在前（搜索人气合计、需求供给比……）。</translation>
    </message>
    <message>
        <source>--sort orders by the numbers of --data, which is missing</source>
        <translation>--sort 按 --data 的数字排列，但没有给出 --data</translation>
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

With --data (an import, see import --list, or an export file) the keywords of the
export that the run never found count too (来源 导入), and each root word gains
per column of numbers of the export the sum over its keywords (搜索人气合计,
在线商品数合计...), the mean of shares and prices weighted by 搜索人气 (点击率均值...)
and 需求供给比 (Σ搜索人气 ÷ Σ在线商品数); whole words, as the roots are counted: 裙
is not counted inside 连衣裙. A keyword the export lacks adds no numbers (missing,
not 0). With --word, the keywords carry every column of the export.

Exit status: 0 listed; 2 bad command line, unreadable history, file or word list, no
such run, or no keyword holding the --word; 4 the output could not be written.

Examples:
  %1 roots 枸杞 --top 20
  %1 roots --from 枸杞.tsv --format csv --output 枸杞-词根.csv
  %1 roots 枸杞 --format xlsx --output 枸杞-词根.xlsx
  %1 roots 枸杞 --word 宁夏
  %1 roots 连衣裙 --data 1 --sort 需求供给比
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

用 --data（一次导入，见 import --list，或一个导出文件）时，导出数据中有、这次运行没找到的
关键词也算在内（来源 导入），每个词根还多出导出数据每个数字列在其关键词上的合计（搜索人气合计、
在线商品数合计……）、按搜索人气加权的比率和价格均值（点击率均值……）以及需求供给比
（Σ搜索人气 ÷ Σ在线商品数）；按整词计，与词根的算法一样：裙 不算在 连衣裙 里。导出数据中
没有的关键词不添加数字（缺失，不是 0）。用 --word 时，关键词带上导出数据的每一列。

退出状态：0 已列出；2 命令行有误，历史、文件或词表无法读取，没有这次运行，
或没有含 --word 的关键词；4 输出无法写入。

示例：
  %1 roots 枸杞 --top 20
  %1 roots --from 枸杞.tsv --format csv --output 枸杞-词根.csv
  %1 roots 枸杞 --format xlsx --output 枸杞-词根.xlsx
  %1 roots 枸杞 --word 宁夏
  %1 roots 连衣裙 --data 1 --sort 需求供给比
</translation>
    </message>
    <message>
        <source>--sort %1 is no column of %2&apos;s numbers: %3</source>
        <translation>--sort %1 不是 %2 的数字列：%3</translation>
    </message>
    <message>
        <source>%1 with %2: %3 of %4 keywords in the data, %5 more from it (来源 导入)</source>
        <translation>%1 对照 %2：%4 个关键词中有 %3 个在数据中，另有 %5 个来自数据（来源 导入）</translation>
    </message>
    <message>
        <source>means weighted by %1</source>
        <translation>均值按%1加权</translation>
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
    <name>SecretStore</name>
    <message>
        <source>protected for this Windows user (DPAPI) in %1</source>
        <translation>在 %1 中，由 Windows 为当前用户加密保护（DPAPI）</translation>
    </message>
    <message>
        <source>in files only you can read (mode 0600) in %1</source>
        <translation>在 %1 中，保存在只有你能读取的文件里（权限 0600）</translation>
    </message>
    <message>
        <source>%1 cannot name a secret</source>
        <translation>%1 不能用作密钥名称</translation>
    </message>
    <message>
        <source>the secret %1 is longer than %2 bytes</source>
        <translation>密钥 %1 超过 %2 字节</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>无法建立文件夹 %1</translation>
    </message>
    <message>
        <source>Windows cannot protect the secret %1: error %2</source>
        <translation>Windows 无法保护密钥 %1：错误 %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>cannot make %1 private: %2</source>
        <translation>无法把 %1 设为只有你能访问：%2</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not read: others may read or change it; it must be yours with mode 0600 (chmod 600)</source>
        <translation>没有读取 %1：其他人可以读取或修改它；它必须属于你，权限为 0600（chmod 600）</translation>
    </message>
    <message>
        <source>%1 is too long to hold a secret</source>
        <translation>%1 太长，不像是密钥文件</translation>
    </message>
    <message>
        <source>%1 cannot be read by this Windows user: error %2</source>
        <translation>当前 Windows 用户无法读取 %1：错误 %2</translation>
    </message>
    <message>
        <source>cannot remove %1: %2</source>
        <translation>无法删除 %1：%2</translation>
    </message>
    <message>
        <source>no reply</source>
        <translation>没有回应</translation>
    </message>
    <message>
        <source>libsecret cannot be loaded</source>
        <translation>无法加载 libsecret</translation>
    </message>
    <message>
        <source>the Secret Service cannot keep the secret %1: %2</source>
        <translation>Secret Service 无法保存密钥 %1：%2</translation>
    </message>
    <message>
        <source>the Secret Service cannot read the secret %1: %2</source>
        <translation>Secret Service 无法读取密钥 %1：%2</translation>
    </message>
    <message>
        <source>the Secret Service holds something else than a secret under %1</source>
        <translation>Secret Service 中 %1 下保存的不是密钥</translation>
    </message>
    <message>
        <source>the Secret Service cannot forget the secret %1: %2</source>
        <translation>Secret Service 无法删除密钥 %1：%2</translation>
    </message>
    <message>
        <source>in the desktop&apos;s Secret Service (libsecret), under the folder %1</source>
        <translation>在桌面的 Secret Service（libsecret）中，归在文件夹 %1 名下</translation>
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
    <name>TeamCommand</name>
    <message>
        <source>Read the team store&apos;s password from the first line of FILE (- for standard input).</source>
        <translation>从 FILE 的第一行读取团队库的密码（- 表示标准输入）。</translation>
    </message>
    <message>
        <source>connect: the name the team sees beside your runs.</source>
        <translation>connect：团队在你的运行旁看到的名字。</translation>
    </message>
    <message>
        <source>Use the history in FILE instead of %1.</source>
        <translation>使用 FILE 中的历史，而不是 %1。</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <source>connect takes the team store&apos;s address</source>
        <translation>connect 需要团队库的地址</translation>
    </message>
    <message>
        <source>%1 takes no other words</source>
        <translation>%1 不接受其他参数</translation>
    </message>
    <message>
        <source>cannot read the password from %1</source>
        <translation>无法从 %1 读取密码</translation>
    </message>
    <message>
        <source>no team store is set: run &quot;team connect URL&quot; first</source>
        <translation>还没有设置团队库：请先运行 &quot;team connect URL&quot;</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>只读</translation>
    </message>
    <message>
        <source>member</source>
        <translation>成员</translation>
    </message>
    <message>
        <source>cannot keep the team store&apos;s address in %1</source>
        <translation>无法把团队库的地址保存到 %1</translation>
    </message>
    <message>
        <source>connected to %1 as %2 (%3)</source>
        <translation>已连接到 %1，身份 %2（%3）</translation>
    </message>
    <message>
        <source>%1 as %2 (%3): runs to push: %4, to pull: %5</source>
        <translation>%1，身份 %2（%3）：待推送运行 %4 次，待拉取 %5 次</translation>
    </message>
    <message numerus="yes">
        <source>pushed %n run(s)</source>
        <translation>
            <numerusform>已推送 %n 次运行</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>pulled %n run(s)</source>
        <translation>
            <numerusform>已拉取 %n 次运行</numerusform>
        </translation>
    </message>
    <message>
        <source>connect URL, status, push, pull, sync or disconnect.</source>
        <translation>connect URL、status、push、pull、sync 或 disconnect。</translation>
    </message>
    <message>
        <source>say what to do: connect URL, status, push, pull, sync or disconnect</source>
        <translation>请说明要做什么：connect URL、status、push、pull、sync 或 disconnect</translation>
    </message>
    <message>
        <source>unknown action %1: connect URL, status, push, pull, sync or disconnect</source>
        <translation>未知操作 %1：应为 connect URL、status、push、pull、sync 或 disconnect</translation>
    </message>
    <message>
        <source>no team store is set now</source>
        <translation>已不再设置团队库</translation>
    </message>
    <message>
        <source>
Shares the history&apos;s runs with a team through a PostgreSQL database. &quot;connect&quot;
checks the address (a postgresql:// address or key=value pairs, as libpq takes
them, with no password in it) and keeps it; &quot;status&quot; says what waits; &quot;push&quot;
sends the runs that have ended and the team lacks; &quot;pull&quot; adds the team&apos;s runs
this history lacks; &quot;sync&quot; does both; &quot;disconnect&quot; forgets the address. The
password comes from --password-file (- for standard input) or from libpq&apos;s own
password file, never from the command line.
</source>
        <translation>
把历史中的运行通过 PostgreSQL 数据库与团队共享。&quot;connect&quot; 检查地址（postgresql://
地址或 key=value 形式，与 libpq 相同，不能含密码）并保存；&quot;status&quot; 说明待同步的内容；
&quot;push&quot; 推送已结束且团队库中没有的运行；&quot;pull&quot; 把团队库中本历史没有的运行加进来；
&quot;sync&quot; 两者都做；&quot;disconnect&quot; 忘掉地址。密码来自 --password-file（- 表示标准输入）
或 libpq 自己的密码文件，从不来自命令行。
</translation>
    </message>
    <message>
        <source>Usage: %1 team connect URL | status | push | pull | sync | disconnect [--password-file FILE]</source>
        <translation>用法：%1 team connect URL | status | push | pull | sync | disconnect [--password-file FILE]</translation>
    </message>
</context>
<context>
    <name>TeamStore</name>
    <message>
        <source>libpq (PostgreSQL&apos;s client library, libpq.so.5) cannot be loaded</source>
        <translation>无法载入 libpq（PostgreSQL 的客户端库，libpq.so.5）</translation>
    </message>
    <message>
        <source>cannot connect to the team store: out of memory</source>
        <translation>无法连接团队库：内存不足</translation>
    </message>
    <message>
        <source>cannot connect to the team store: %1</source>
        <translation>无法连接团队库：%1</translation>
    </message>
    <message>
        <source>the team store&apos;s address cannot be read: give a postgresql:// address or key=value pairs</source>
        <translation>无法识别团队库的地址：请给出 postgresql:// 地址或 key=value 形式</translation>
    </message>
    <message>
        <source>the team store&apos;s tables are of a newer version (%1) than this program reads (%2): update the program; nothing was changed</source>
        <translation>团队库的表版本（%1）比本程序能读的（%2）更新：请更新程序；没有做任何改动</translation>
    </message>
    <message>
        <source>the team store&apos;s tables are missing or older (version %1) and role %2 may not make them: ask the database&apos;s administrator</source>
        <translation>团队库的表不存在或版本较旧（版本 %1），角色 %2 无权建表：请联系数据库管理员</translation>
    </message>
    <message>
        <source>the team store&apos;s address holds a password: leave it out and give the password apart (a file or standard input), so that it stays out of the shell&apos;s history</source>
        <translation>团队库的地址中含有密码：请去掉它，另行给出密码（文件或标准输入），以免密码留在命令行历史中</translation>
    </message>
    <message>
        <source>read-only: role %1 may not add runs to the team store</source>
        <translation>只读：角色 %1 无权向团队库添加运行</translation>
    </message>
    <message>
        <source>run %1 is not whole in the team store</source>
        <translation>团队库中的运行 %1 不完整</translation>
    </message>
    <message>
        <source>run %1 holds a text with a NUL character, which the team store cannot keep</source>
        <translation>运行 %1 含有 NUL 字符的文本，团队库无法保存</translation>
    </message>
    <message>
        <source>run %1 in the team store is of a kind or status this program does not know</source>
        <translation>团队库中的运行 %1 的类型或状态本程序不认识</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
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
        <source>%1 has no column of searchers (%2): name one with --by (%3)</source>
        <translation>%1 没有搜索人数的列（%2）：请用 --by 指定一列（%3）</translation>
    </message>
    <message>
        <source>--by %1 is no column of %2&apos;s numbers: %3</source>
        <translation>--by %1 不是 %2 的数字列：%3</translation>
    </message>
    <message>
        <source>With --data: choose the words by this column of the data (default: 搜索人气, or the demand column it has) instead of the heat.</source>
        <translation>与 --data 一起用：按数据的这一列选词（默认：搜索人气，或数据中有的需求列），而不是按热度。</translation>
    </message>
    <message>
        <source>--by names a column of --data, which is missing</source>
        <translation>--by 指的是 --data 的一列，但没有给出 --data</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 units, coverage %3 of the %5 of %n keywords (%4), words chosen by %5
</source>
        <translation>
            <numerusform>%1 / %2 单位，覆盖 %n 个关键词%5的 %3（%4），按%5选词
</numerusform>
        </translation>
    </message>
    <message>
        <source>The seller&apos;s own brand: first in the title, no other brand beside it.</source>
        <translation>卖家自己的品牌：放在标题最前面，旁边不再放别的品牌。</translation>
    </message>
    <message>
        <source>For an accessory of a device (case, film, charger, strap): put 适用 before the device&apos;s brand.</source>
        <translation>给设备用的配件（手机壳、贴膜、充电器、表带）：在设备品牌前加“适用”。</translation>
    </message>
    <message>
        <source>Offer up to N titles, the best first (default 1).</source>
        <translation>给出最多 N 个标题，最好的在前（默认 1）。</translation>
    </message>
    <message>
        <source>Read TITLE (a listing&apos;s title) against the run instead of making one.</source>
        <translation>不组成标题，而是按这次运行检查 TITLE（一个商品的标题）。</translation>
    </message>
    <message>
        <source>--brand takes a word, not %1</source>
        <translation>--brand 需要一个词，而不是 %1</translation>
    </message>
    <message>
        <source>--check takes a title, not %1</source>
        <translation>--check 需要一个标题，而不是 %1</translation>
    </message>
    <message>
        <source>--check reads one title: it takes no --candidates</source>
        <translation>--check 只检查一个标题，不能和 --candidates 一起用</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>over the budget by %1 units
</source>
        <translation>超出上限 %1 单位
</translation>
    </message>
    <message>
        <source>words: %1
</source>
        <translation>词：%1
</translation>
    </message>
    <message>
        <source>banned words: %1
</source>
        <translation>违禁词：%1
</translation>
    </message>
    <message>
        <source>repeated words: %1
</source>
        <translation>重复的词：%1
</translation>
    </message>
    <message>
        <source>pieces: %1
</source>
        <translation>碎片：%1
</translation>
    </message>
    <message>
        <source>rival brands: %1
</source>
        <translation>别家品牌：%1
</translation>
    </message>
    <message>
        <source>store words: %1
</source>
        <translation>店铺词：%1
</translation>
    </message>
    <message>
        <source>best addition: %1, coverage %2
</source>
        <translation>最好加上：%1，覆盖率 %2
</translation>
    </message>
    <message>
        <source>best swap: %1 out, %2 in, coverage %3
</source>
        <translation>最好的替换：去掉 %1，换上 %2，覆盖率 %3
</translation>
    </message>
    <message>
        <source>no swap of one word gains coverage
</source>
        <translation>换掉任何一个词都不能提高覆盖率
</translation>
    </message>
    <message>
        <source>The hottest keywords it misses:</source>
        <translation>没有覆盖的热度最高的关键词：</translation>
    </message>
    <message>
        <source>keyword</source>
        <comment>column heading</comment>
        <translation>关键词</translation>
    </message>
    <message>
        <source>
Makes a listing title of the keywords as a seller writes one: the core word (the
hottest product word), then keyword by keyword the one whose words bring the most
heat of keywords fully covered per unit, each kept whole while the title fits the
budget. Only words that a keyword holds with the core word come in, none twice or
inside another, none banned, holding an --avoid word or a piece of one character;
of two words that exclude each other (男 and 女, two seasons, two materials) only
the hotter side, unless a keyword holds both. Brands and store words (官方, 旗舰店)
stay out unless named with --brand or --must; an accessory for a device may carry
one device brand, after 适用 with --for-device. The marketplace counts a title in
GBK bytes, 60 at most: a Han character or full-width sign 2, an ASCII character 1.
Prints the title, its length in units and its coverage (the share of all heat held
by keywords every word of which is in the title), then the words with their heat.
--check TITLE reads a listing&apos;s title instead: its length, words, banned and
repeated words, pieces, rival brands, store words, coverage, the best swap of one
word and the hottest keywords it misses.
</source>
        <translation>
按卖家写标题的方式用关键词组成商品标题：先放核心词（热度最高的品类词），再一个
关键词一个关键词地加入，每次选新加的词带来的完全覆盖关键词热度按单位长度最高的
那个，整个关键词一起加入，只要标题还放得下上限。只用有关键词把它和核心词连在一起
的词，不重复，也不取另一个词里已有的词；违禁词、含 --avoid 的词和单个字的碎片不用；
互相排斥的两个词（男和女、两个季节、两种材质）只留热度高的一方，除非有关键词同时
含有两者。品牌和店铺词（官方、旗舰店）不用，除非用 --brand 或 --must 指明；给设备
用的配件可以带一个设备品牌，加 --for-device 时前面写“适用”。淘宝按 GBK 字节数计算
标题长度，最多 60：一个汉字或全角符号算 2，一个 ASCII 字符算 1。
输出标题、它的长度（单位）和覆盖率（所有词都在标题中的关键词占全部热度的比例），
然后是各个词和它们的热度。
--check TITLE 则检查一个商品的标题：长度、词、违禁词、重复的词、碎片、别家品牌、
店铺词、覆盖率、换掉一个词的最好替换，以及没有覆盖的热度最高的关键词。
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
  %1 title 猫粮 --brand 皇家 --candidates 3
  %1 title 手机壳 --for-device
  %1 title 连衣裙 --check &quot;碎花连衣裙女夏季新款法式&quot;
  %1 title --from 枸杞.tsv
  %1 title 连衣裙 --data 1

With --data (an import or an export file) the words are chosen, and the coverage
counted, by the data&apos;s 搜索人气 (or the column --by names) instead of the heat: a
keyword the data lacks weighs nothing, the data&apos;s keywords the run never found
count too.
</source>
        <translation>
退出状态：0 已组成标题；2 命令行有误，历史、文件或词表无法读取，没有这次运行，
或 --must 的词超出预算；4 输出无法写入。

示例：
  %1 title 枸杞
  %1 title 枸杞 --budget 40 --must 宁夏 --avoid 黑
  %1 title 猫粮 --brand 皇家 --candidates 3
  %1 title 手机壳 --for-device
  %1 title 连衣裙 --check &quot;碎花连衣裙女夏季新款法式&quot;
  %1 title --from 枸杞.tsv
  %1 title 连衣裙 --data 1

用 --data（一次导入或一个导出文件）时，按数据的搜索人气（或 --by 指定的列）选词和计算覆盖，
而不是按热度：数据中没有的关键词不计分量，数据中有、这次运行没找到的关键词也算在内。
</translation>
    </message>
</context>
<context>
    <name>TitleRules</name>
    <message>
        <source>%1: a title rule line must follow [互斥], [配件] or [品牌系列]</source>
        <translation>%1：标题规则的行必须写在 [互斥]、[配件] 或 [品牌系列] 之后</translation>
    </message>
</context>
<context>
    <name>Watch</name>
    <message>
        <source>a watch needs a name</source>
        <translation>监控需要一个名称</translation>
    </message>
    <message>
        <source>a watch&apos;s name has at most %1 characters</source>
        <translation>监控名称最多 %1 个字符</translation>
    </message>
    <message>
        <source>a watch&apos;s name cannot begin with &apos;-&apos;</source>
        <translation>监控名称不能以“-”开头</translation>
    </message>
    <message>
        <source>a watch&apos;s name cannot hold control characters</source>
        <translation>监控名称不能含有控制字符</translation>
    </message>
</context>
<context>
    <name>WatchAlertSettings</name>
    <message>
        <source>history %1: %2: %3</source>
        <translation>历史记录 %1：%2：%3</translation>
    </message>
    <message>
        <source>cannot read the watch&apos;s alerts</source>
        <translation>无法读取监控的提醒设置</translation>
    </message>
    <message>
        <source>cannot keep the watch&apos;s alerts</source>
        <translation>无法保存监控的提醒设置</translation>
    </message>
</context>
<context>
    <name>WatchAlerts</name>
    <message>
        <source>this build cannot send to robots; the alert waits</source>
        <translation>此版本不能发送到机器人；提醒继续等待</translation>
    </message>
    <message numerus="yes">
        <source>Watch &quot;%1&quot;: %n alert(s)</source>
        <translation>
            <numerusform>监控“%1”：%n 条提醒</numerusform>
        </translation>
    </message>
    <message>
        <source>new keyword: %1 (%2, place %3)</source>
        <translation>新词：%1（%2，第 %3 名）</translation>
    </message>
    <message>
        <source>new keyword with &quot;%1&quot;: %2 (%3, place %4)</source>
        <translation>含“%1”的新词：%2（%3，第 %4 名）</translation>
    </message>
    <message>
        <source>new hot root word: %1 (%2)</source>
        <translation>新的热门词根：%1（%2）</translation>
    </message>
    <message>
        <source>gone: %1 (%2)</source>
        <translation>消失：%1（%2）</translation>
    </message>
    <message>
        <source>fell below place %1: %2 (%3, now place %4)</source>
        <translation>跌出第 %1 名：%2（%3，现在第 %4 名）</translation>
    </message>
    <message>
        <source>watch &quot;%1&quot;: its alerts cannot be told: %2</source>
        <translation>监控“%1”：无法判断提醒：%2</translation>
    </message>
    <message>
        <source>watch &quot;%1&quot;: alert: %2</source>
        <translation>监控“%1”：提醒：%2</translation>
    </message>
    <message numerus="yes">
        <source> (and %n more)</source>
        <translation>
            <numerusform>（另有 %n 条）</numerusform>
        </translation>
    </message>
    <message>
        <source>alert %1</source>
        <translation>提醒 %1</translation>
    </message>
</context>
<context>
    <name>WatchCommand</name>
    <message>
        <source>there is no watch called &quot;%1&quot;</source>
        <translation>没有名为“%1”的监控</translation>
    </message>
    <message>
        <source>the schedule has no time</source>
        <translation>计划中没有时间</translation>
    </message>
    <message>
        <source>watch &quot;%1&quot; made; it runs next at %2</source>
        <translation>已建立监控“%1”；下次运行于 %2</translation>
    </message>
    <message>
        <source>secrets:   never in the history; kept %1</source>
        <translation>密钥：    从不保存在历史中；%1</translation>
    </message>
    <message>
        <source>--notify-secret-file needs --notify KIND=URL</source>
        <translation>--notify-secret-file 需要 --notify KIND=URL</translation>
    </message>
    <message>
        <source>watch &quot;%1&quot;: alerts go to %2</source>
        <translation>监控“%1”：提醒发送到 %2</translation>
    </message>
    <message>
        <source>any new keyword</source>
        <translation>任何新词</translation>
    </message>
    <message>
        <source>a new keyword holding %1</source>
        <translation>含有 %1 的新词</translation>
    </message>
    <message>
        <source>a new root word among the %1 hottest</source>
        <translation>最热的 %1 个词根中的新词根</translation>
    </message>
    <message>
        <source>%1 gone or below place %2</source>
        <translation>%1 消失或跌出第 %2 名</translation>
    </message>
    <message>
        <source>%1 gone</source>
        <translation>%1 消失</translation>
    </message>
    <message>
        <source>alerts:    %1</source>
        <translation>提醒：    %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>notify:    %1 %2%3</source>
        <translation>发送到：  %1 %2%3</translation>
    </message>
    <message>
        <source>(the address is not in the secret store)</source>
        <translation>（地址不在密钥库中）</translation>
    </message>
    <message>
        <source>, signed</source>
        <translation>，加签</translation>
    </message>
</context>
<context>
    <name>WatchRunner</name>
    <message>
        <source>watch &quot;%1&quot; is running elsewhere already</source>
        <translation>监控“%1”已在别处运行</translation>
    </message>
    <message numerus="yes">
        <source>watch &quot;%1&quot; waited %n minutes for another run to end; it runs at the next check</source>
        <translation>
            <numerusform>监控“%1”等了 %n 分钟另一次运行仍未结束；下次检查时再运行</numerusform>
        </translation>
    </message>
    <message>
        <source>watch &quot;%1&quot; waits for another run to end</source>
        <translation>监控“%1”正在等待另一次运行结束</translation>
    </message>
    <message>
        <source>watch &quot;%1&quot; cannot run: %2</source>
        <translation>监控“%1”无法运行：%2</translation>
    </message>
    <message>
        <source>watch &quot;%1&quot;: run %2: %3</source>
        <translation>监控“%1”：运行 %2：%3</translation>
    </message>
    <message>
        <source>watch &quot;%1&quot;: %2</source>
        <translation>监控“%1”：%2</translation>
    </message>
</context>
<context>
    <name>WatchScheduleCommand</name>
    <message>
        <source>it did not finish</source>
        <translation>它没有结束</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 失败：%2</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>退出状态 %1</translation>
    </message>
    <message>
        <source>crontab refused the line: %1</source>
        <translation>crontab 拒绝了这一行：%1</translation>
    </message>
    <message numerus="yes">
        <source>the watches are checked every %n minutes: %1</source>
        <translation>
            <numerusform>每 %n 分钟检查一次监控：%1</numerusform>
        </translation>
    </message>
    <message>
        <source>crontab refused the change: %1</source>
        <translation>crontab 拒绝了修改：%1</translation>
    </message>
    <message>
        <source>scheduler: the Windows Task Scheduler, task %1, for this user</source>
        <translation>计划程序：Windows 任务计划程序，任务 %1，当前用户</translation>
    </message>
    <message>
        <source>scheduler: a systemd user timer in %1</source>
        <translation>计划程序：systemd 用户定时器，位于 %1</translation>
    </message>
    <message>
        <source>scheduler: the user&apos;s crontab</source>
        <translation>计划程序：用户的 crontab</translation>
    </message>
    <message numerus="yes">
        <source>every %n minutes: %1</source>
        <translation>
            <numerusform>每 %n 分钟：%1</numerusform>
        </translation>
    </message>
    <message>
        <source>registered: no</source>
        <translation>已登记：否</translation>
    </message>
    <message>
        <source>registered: yes, but its program %1 no longer exists (moved or removed); run &quot;watch schedule&quot; again from where the program is now</source>
        <translation>已登记：是，但它运行的程序 %1 已不存在（被移动或删除）；请在程序现在所在的位置重新运行 &quot;watch schedule&quot;</translation>
    </message>
    <message>
        <source>registered: yes, running %1</source>
        <translation>已登记：是，运行 %1</translation>
    </message>
</context>
<context>
    <name>WatchSettings</name>
    <message>
        <source>An item name the watch mines. Repeatable.</source>
        <translation>监控要挖掘的宝贝名称。可以多次给出。</translation>
    </message>
    <message>
        <source>Run every day at these times (HH:MM, several joined by commas).</source>
        <translation>每天在这些时间运行（HH:MM，多个用逗号连接）。</translation>
    </message>
    <message>
        <source>Run every N hours (1 to %1).</source>
        <translation>每 N 小时运行一次（1 到 %1）。</translation>
    </message>
    <message>
        <source>Run only on these weekdays, 1 Monday to 7 Sunday (1-5, 1,3,5).</source>
        <translation>只在这些星期几运行，1 为星期一，7 为星期日（1-5、1,3,5）。</translation>
    </message>
    <message>
        <source>With run: every watch whose time has come, once each.</source>
        <translation>与 run 一起用：每个到时的监控各运行一次。</translation>
    </message>
    <message>
        <source>With schedule: print what is registered, or would be, and register nothing.</source>
        <translation>与 schedule 一起用：显示已登记或将要登记的内容，不登记。</translation>
    </message>
    <message>
        <source>With schedule and unschedule: the folder of the systemd user units, in place of the user&apos;s own.</source>
        <translation>与 schedule 和 unschedule 一起用：systemd 用户单元所在的文件夹，代替用户自己的文件夹。</translation>
    </message>
    <message>
        <source>unknown watch command %1</source>
        <translation>未知的监控命令 %1</translation>
    </message>
    <message>
        <source>watch %1 needs the name of a watch</source>
        <translation>watch %1 需要一个监控名称</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>多余的参数 %1</translation>
    </message>
    <message>
        <source>%1 is not an option of a watch: a watch&apos;s keywords are kept in the history (see the history and diff commands)</source>
        <translation>%1 不是监控的选项：监控找到的关键词保存在历史中（见 history 和 diff 命令）</translation>
    </message>
    <message>
        <source>%1 does not go with watch %2</source>
        <translation>%1 不能与 watch %2 一起用</translation>
    </message>
    <message>
        <source>--daily takes times of day as HH:MM from 00:00 to 23:59, several joined by commas, not %1</source>
        <translation>--daily 需要 00:00 到 23:59 之间的 HH:MM 时间，多个用逗号连接，而不是 %1</translation>
    </message>
    <message>
        <source>--every takes a number of hours from 1 to %1, such as 6h, not %2</source>
        <translation>--every 需要 1 到 %1 之间的小时数，例如 6h，而不是 %2</translation>
    </message>
    <message>
        <source>--weekdays takes days from 1 (Monday) to 7 (Sunday), as 1-5 or 1,3,5, not %1</source>
        <translation>--weekdays 需要 1（星期一）到 7（星期日）之间的日子，例如 1-5 或 1,3,5，而不是 %1</translation>
    </message>
    <message>
        <source>--daily and --every contradict each other: a watch has one schedule</source>
        <translation>--daily 和 --every 互相矛盾：一个监控只有一个计划</translation>
    </message>
    <message>
        <source>--name and --input contradict each other: give the names one way</source>
        <translation>--name 和 --input 互相矛盾：名称只能用一种方式给出</translation>
    </message>
    <message>
        <source>watch add needs the item names: --name NAME (repeatable) or --input FILE</source>
        <translation>watch add 需要宝贝名称：--name NAME（可以多次给出）或 --input FILE</translation>
    </message>
    <message>
        <source>watch add needs a schedule: --daily HH:MM or --every Nh</source>
        <translation>watch add 需要一个计划：--daily HH:MM 或 --every Nh</translation>
    </message>
    <message>
        <source>Alert on every new keyword (new), or on nothing (none).</source>
        <translation>每个新词都提醒（new），或不提醒（none）。</translation>
    </message>
    <message>
        <source>Alert on a new keyword holding this word. Repeatable.</source>
        <translation>新词含有这个词时提醒。可以多次给出。</translation>
    </message>
    <message>
        <source>Alert on a new root word among the %1 hottest.</source>
        <translation>最热的 %1 个词根中出现新词根时提醒。</translation>
    </message>
    <message>
        <source>Alert when this keyword is gone, or falls below PLACE. Repeatable.</source>
        <translation>这个关键词消失或跌出第 PLACE 名之后时提醒。可以多次给出。</translation>
    </message>
    <message>
        <source>Send the alerts to a group robot: dingtalk, wecom, feishu or json, and its webhook address.</source>
        <translation>把提醒发送到群机器人：dingtalk、wecom、feishu 或 json，以及它的 webhook 地址。</translation>
    </message>
    <message>
        <source>The robot&apos;s signing secret, read from this file (- for standard input).</source>
        <translation>机器人的加签密钥，从这个文件读取（- 表示标准输入）。</translation>
    </message>
    <message>
        <source>--alert takes new or none, not %1</source>
        <translation>--alert 只接受 new 或 none，不接受 %1</translation>
    </message>
    <message>
        <source>--alert-word takes a word</source>
        <translation>--alert-word 需要一个词</translation>
    </message>
    <message>
        <source>--alert-drop takes a keyword, or KEYWORD@PLACE with a place from 1, not %1</source>
        <translation>--alert-drop 需要一个关键词，或 关键词@名次（名次从 1 起），不接受 %1</translation>
    </message>
    <message>
        <source>cannot read the signing secret from %1</source>
        <translation>无法从 %1 读取加签密钥</translation>
    </message>
    <message>
        <source>no signing secret in %1</source>
        <translation>%1 中没有加签密钥</translation>
    </message>
    <message>
        <source>--notify takes KIND=URL, the kind one of %1</source>
        <translation>--notify 需要 KIND=URL，KIND 为 %1 之一</translation>
    </message>
    <message>
        <source>Usage: %1 watch COMMAND [NAME] [options]

Watches mine the same item names by themselves on a schedule, and keep every run in the
keyword history, where the history and diff commands read them.

Commands:
  add NAME (--name N [--name N]... | --input FILE) [mining options]
      (--daily HH:MM[,HH:MM...] | --every Nh) [--weekdays 1-5]
                     make a watch
  edit NAME [the same options]
                     change what is given: names, mining options, schedule, weekdays
  list               every watch with its next and last run
  show NAME          one watch whole
  pause NAME, resume NAME, remove NAME
  run NAME           run the watch now
  run --due          run every watch whose time has come, once each
  schedule           have the system run &quot;watch run --due&quot; every %2 minutes
  schedule --show    print what schedule registers, or would, and register nothing
  unschedule         remove it again
                     (Linux: --unit-folder DIR writes the systemd units to DIR only)

Alerts (with add and edit; the rules given replace the watch&apos;s):
  --alert new        every new keyword          --alert none   no alerts
  --alert-word W     a new keyword holding W (repeatable)
  --alert-root       a new root word among the 20 hottest
  --alert-drop KW[@PLACE]
                     KW gone, or fallen below PLACE (repeatable)
  --notify KIND=URL  send them to a group robot: dingtalk, wecom, feishu or json
  --notify-secret-file FILE
                     its signing secret, from FILE (- for standard input)
The address and the secret are kept in the secret store, never in the history. An alert
waits in the history until its robot took it, tried again at each later run.

Mining options (as the mining command takes them): --expand, --separator, --depth,
--concurrency, --interval, --max-interval, --max-queries, --timeout, --retries,
--retry-delay, --host. Every option: --database FILE (the history, as mining takes it).

A computer that was off or asleep at a watch&apos;s time runs it once when next checked. A due
watch waits while another mining run records into the same history. Times of day are
the computer&apos;s own clock; --every counts hours as they pass.

Exit status:
  0  done: every due watch ran, whatever it found (some queries may have failed)
  1  a watch could not run: every query failed, the service refused, the history could not
     be written, the watch is running elsewhere, or the scheduler refused
  2  bad command line: an unknown watch, a bad time, an option a run would refuse
</source>
        <translation>用法：%1 watch 命令 [名称] [选项]

监控按计划自动挖掘同一批宝贝名称，每次运行都保存在关键词历史中，
history 和 diff 命令可以读取。

命令：
  add 名称 (--name N [--name N]... | --input FILE) [挖掘选项]
      (--daily HH:MM[,HH:MM...] | --every Nh) [--weekdays 1-5]
                     建立一个监控
  edit 名称 [同样的选项]
                     修改给出的部分：名称、挖掘选项、计划、星期几
  list               列出每个监控及其下次和上次运行
  show 名称          显示一个监控的全部内容
  pause 名称、resume 名称、remove 名称
                     暂停、恢复、删除
  run 名称           立即运行这个监控
  run --due          每个到时的监控各运行一次
  schedule           让系统每 %2 分钟运行一次 &quot;watch run --due&quot;
  schedule --show    显示 schedule 已登记或将要登记的内容，不登记
  unschedule         取消登记
                     （Linux：--unit-folder DIR 只把 systemd 单元写到 DIR）

提醒（用于 add 和 edit；给出的规则取代监控原有的规则）：
  --alert new        每个新词                   --alert none   不提醒
  --alert-word W     含有 W 的新词（可以多次给出）
  --alert-root       最热的 20 个词根中出现新词根
  --alert-drop KW[@PLACE]
                     KW 消失，或跌出第 PLACE 名之后（可以多次给出）
  --notify KIND=URL  发送到群机器人：dingtalk（钉钉）、wecom（企业微信）、feishu（飞书）或 json
  --notify-secret-file FILE
                     机器人的加签密钥，从 FILE 读取（- 表示标准输入）
地址和密钥保存在密钥库中，从不写入历史。提醒保存在历史中，直到机器人收下为止，
之后每次运行都会重试。

挖掘选项（与挖掘命令相同）：--expand、--separator、--depth、--concurrency、
--interval、--max-interval、--max-queries、--timeout、--retries、--retry-delay、
--host。所有命令都可用：--database FILE（历史文件，与挖掘相同）。

电脑在监控的时间关机或休眠时，下次检查时只补运行一次。另一次挖掘运行正在记录到同一个
历史时，到时的监控会等它结束。每天的时间按电脑自己的时钟；--every 按实际经过的小时数。

退出状态：
  0  完成：每个到时的监控都运行了，不论找到什么（部分查询可能失败）
  1  有监控无法运行：每次查询都失败、服务拒绝、历史无法写入、监控正在别处运行，
     或系统计划任务拒绝登记
  2  命令行有误：没有这个监控、时间有误、挖掘运行会拒绝的选项
</translation>
    </message>
</context>
<context>
    <name>WatchStore</name>
    <message>
        <source>history %1: %2: %3</source>
        <translation>历史 %1：%2：%3</translation>
    </message>
    <message>
        <source>history %1: %2</source>
        <translation>历史 %1：%2</translation>
    </message>
    <message>
        <source>cannot read the watches</source>
        <translation>无法读取监控</translation>
    </message>
    <message>
        <source>cannot keep the watch</source>
        <translation>无法保存监控</translation>
    </message>
    <message>
        <source>there is a watch called &quot;%1&quot; already</source>
        <translation>已经有名为“%1”的监控</translation>
    </message>
    <message>
        <source>cannot change the watch</source>
        <translation>无法修改监控</translation>
    </message>
    <message>
        <source>there is no watch called &quot;%1&quot;</source>
        <translation>没有名为“%1”的监控</translation>
    </message>
    <message>
        <source>cannot remove the watch</source>
        <translation>无法删除监控</translation>
    </message>
    <message>
        <source>cannot claim the watch</source>
        <translation>无法认领监控</translation>
    </message>
    <message>
        <source>cannot keep how the watch&apos;s run ended</source>
        <translation>无法保存监控这次运行的结果</translation>
    </message>
    <message>
        <source>cannot read the runs</source>
        <translation>无法读取运行</translation>
    </message>
</context>
<context>
    <name>WatchTexts</name>
    <message>
        <source>Monday</source>
        <translation>星期一</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>星期二</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>星期三</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>星期四</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>星期五</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>星期六</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>星期日</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1至%2</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>every day at %1</source>
        <translation>每天 %1</translation>
    </message>
    <message numerus="yes">
        <source>every %n hours</source>
        <translation>
            <numerusform>每 %n 小时</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1，%2</translation>
    </message>
    <message>
        <source>running (or its process was stopped)</source>
        <translation>运行中（或其进程已被结束）</translation>
    </message>
    <message>
        <source>every query answered</source>
        <translation>每次查询都得到回复</translation>
    </message>
    <message>
        <source>some queries failed</source>
        <translation>部分查询失败</translation>
    </message>
    <message>
        <source>every query failed</source>
        <translation>每次查询都失败</translation>
    </message>
    <message>
        <source>the service refused the queries</source>
        <translation>服务拒绝了查询</translation>
    </message>
    <message>
        <source>could not start</source>
        <translation>无法开始</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>已中断</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>never run</source>
        <translation>从未运行</translation>
    </message>
    <message>
        <source>%1, run %2: %3</source>
        <translation>%1，运行 %2：%3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1	%2	next: %3	last: %4</source>
        <translation>%1	%2	下次：%3	上次：%4</translation>
    </message>
    <message>
        <source>watch:     %1</source>
        <translation>监控：    %1</translation>
    </message>
    <message>
        <source>names:     %1</source>
        <translation>名称：    %1</translation>
    </message>
    <message>
        <source>options:   %1</source>
        <translation>选项：    %1</translation>
    </message>
    <message>
        <source>(those of a mining run)</source>
        <translation>（挖掘运行的默认选项）</translation>
    </message>
    <message>
        <source>schedule:  %1</source>
        <translation>计划：    %1</translation>
    </message>
    <message>
        <source>made:      %1</source>
        <translation>建立于：  %1</translation>
    </message>
    <message>
        <source>next run:  %1</source>
        <translation>下次运行：%1</translation>
    </message>
    <message>
        <source>last run:  %1</source>
        <translation>上次运行：%1</translation>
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
    <message>
        <source>line %1 is UTF-8 text in a list read as GBK (two files of different encodings joined together?); save it in one encoding</source>
        <translation>第 %1 行是 UTF-8 文本，而词表按 GBK 读取（是否把不同编码的文件拼接在了一起？）；请把它保存为同一种编码</translation>
    </message>
    <message>
        <source>word list &quot;%1&quot; is larger than %2 MiB: no list of words</source>
        <translation>词表“%1”大于 %2 MiB，不是词表</translation>
    </message>
    <message>
        <source>word list &quot;%1&quot;: line %2 is longer than %3 KiB: no list of words</source>
        <translation>词表“%1”：第 %2 行超过 %3 KiB，不是词表</translation>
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
<context>
    <name>queyu::KeywordMiner</name>
    <message>
        <source>the service asked to wait %1 s</source>
        <translation>服务要求等待 %1 秒</translation>
    </message>
    <message>
        <source>%1; the service asked to wait %2 s</source>
        <translation>%1；服务要求等待 %2 秒</translation>
    </message>
</context>
</TS>
