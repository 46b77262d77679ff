#include "JsonReading.h"

#include <QStringEncoder>

#include <bit>
#include <cstring>
#include <deque>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace queyu {

namespace {

// How deep arrays and objects may nest, the outermost object counting as one.
constexpr int kNestingLimit = 1024;

constexpr qsizetype kSmallestEntry = 5; // [""] and a comma

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isContinuation(uchar c)
{
    return (c & 0xC0) == 0x80;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length of the run of plain bytes at the start of [at, end): ASCII other than the quote and
// the backslash. Most of a reply is such runs, so they are looked at 16 bytes at a time.
qsizetype plainRun(const char *at, const char *end)
{
    const char *next = at;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - next >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(next));
        // The top bit of a byte is set for the quote, the backslash and anything above ASCII.
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), bytes);
        const unsigned mask = unsigned(_mm_movemask_epi8(special));
        if (mask != 0)
            return next - at + std::countr_zero(mask);
        next += 16;
    }
#endif
    while (next < end && uchar(*next) < 0x80 && *next != '"' && *next != '\\')
        ++next;
    return next - at;
}

// Copies plain bytes as UTF-16 units; returns the end of what it wrote.
char16_t *widen(const char *from, qsizetype length, char16_t *out)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; length >= 16; length -= 16, from += 16, out += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; length > 0; --length)
        *out++ = uchar(*from++);
    return out;
}

// The text of a string between its quotes, as scanned: valid, with the number of UTF-16 units
// it decodes to.
struct StringSpan
{
    const char *begin = nullptr;
    const char *end = nullptr;
    qsizetype units = 0;
    bool hasEscape = false;
};

// The character a backslash sequence stands for; the sequence is known to be complete.
char16_t escapedUnit(const char *&at)
{
    const uchar escaped = uchar(*at++);
    switch (escaped) {
    case 'b':
        return 0x08;
    case 'f':
        return 0x0C;
    case 'n':
        return 0x0A;
    case 'r':
        return 0x0D;
    case 't':
        return 0x09;
    case 'u': {
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i)
            unit = char16_t(unit << 4 | hexValue(*at++));
        return unit;
    }
    default: // '"', '\\', '/' and any other byte stand for themselves
        return escaped;
    }
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The string of a scanned span, in exactly as many UTF-16 units as it needs. As QJsonDocument
// hands out a string without escapes (through QString::fromUtf8), a byte order mark at its start
// is dropped.
QString decode(const StringSpan &span)
{
    const char *at = span.begin;
    qsizetype units = span.units;
    if (!span.hasEscape && span.end - at >= 3 && std::memcmp(at, kByteOrderMark, 3) == 0) {
        at += 3;
        --units;
    }
    if (units == 0)
        return QString();
    QString text(units, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    while (at < span.end) {
        const qsizetype run = plainRun(at, span.end);
        out = widen(at, run, out);
        at += run;
        if (at >= span.end)
            break;
        const uchar c = uchar(*at);
        if (c == '\\') {
            ++at;
            *out++ = escapedUnit(at);
        } else if (c < 0xE0) {
            *out++ = char16_t((c & 0x1F) << 6 | (uchar(at[1]) & 0x3F));
            at += 2;
        } else if (c < 0xF0) {
            *out++
                = char16_t((c & 0x0F) << 12 | (uchar(at[1]) & 0x3F) << 6 | (uchar(at[2]) & 0x3F));
            at += 3;
        } else {
            const char32_t point = char32_t(c & 0x07) << 18 | char32_t(uchar(at[1]) & 0x3F) << 12
                | char32_t(uchar(at[2]) & 0x3F) << 6 | char32_t(uchar(at[3]) & 0x3F);
            *out++ = QChar::highSurrogate(point);
            *out++ = QChar::lowSurrogate(point);
            at += 4;
        }
    }
    return text;
}

bool equalsResult(const StringSpan &span)
{
    if (!span.hasEscape)
        return span.end - span.begin == 6 && std::memcmp(span.begin, "result", 6) == 0;
    return span.units == 6 && QStringView(decode(span)) == QStringView(u"result");
}

// An entry's count: a string's text, a number as written, or none.
QString countText(const StringSpan &count, DeferredEntry::Count kind)
{
    switch (kind) {
    case DeferredEntry::Count::String:
        return decode(count);
    case DeferredEntry::Count::Number:
        return QString::fromLatin1(count.begin, count.end - count.begin);
    case DeferredEntry::Count::None:
        break;
    }
    return QString();
}

// Where a deferred string stands in the text that starts at base.
StringSpan spanIn(const char *base, const DeferredString &text)
{
    return StringSpan{base + text.begin, base + text.end, qsizetype(text.units), text.hasEscape};
}

// A deferred entry of the text that starts at base, decoded.
Suggestion suggestionIn(const char *base, const DeferredEntry &entry)
{
    return Suggestion{
        decode(spanIn(base, entry.keyword)), countText(spanIn(base, entry.count), entry.countKind)};
}

// One pass over the text. Every step checks the end of the text before it reads; any fault makes
// the whole scan fail. Given a list of deferred entries, the entries of "result" are scanned but
// not decoded: each gets an empty suggestion, and its strings' places go to that list.
class Scanner
{
public:
    explicit Scanner(QByteArrayView json, std::deque<DeferredEntry> *deferred = nullptr)
        : begin_(json.data())
        , at_(json.data())
        , end_(json.data() + json.size())
        , deferred_(deferred)
    { }

    std::optional<JsonReading> read();

private:
    bool skipSpace()
    {
        while (at_ < end_ && isJsonSpace(*at_))
            ++at_;
        return at_ < end_;
    }

    // The next byte after blanks, taken; 0 at the end of the text.
    char nextToken() { return skipSpace() ? *at_++ : 0; }

    bool scanString(StringSpan &span);
    bool scanNumber();
    bool skipLiteral(const char *rest, qsizetype needed);
    bool skipValue();
    bool skipArray();
    bool skipRestOfArray(char token);
    bool skipObject();
    bool readResultArray(SuggestionList &suggestions);
    bool readEntry(SuggestionList &suggestions);

    DeferredString deferredString(const StringSpan &span) const
    {
        return DeferredString{quint32(span.begin - begin_), quint32(span.end - begin_),
            quint32(span.units), span.hasEscape};
    }

    const char *begin_;
    const char *at_;
    const char *end_;
    std::deque<DeferredEntry> *deferred_;
    int depth_ = 0;
};

// From just after the opening quote to just after the closing one.
bool Scanner::scanString(StringSpan &span)
{
    span.begin = at_;
    span.units = 0;
    span.hasEscape = false;
    while (at_ < end_) {
        const qsizetype run = plainRun(at_, end_);
        at_ += run;
        span.units += run;
        if (at_ >= end_)
            return false;
        const uchar c = uchar(*at_);
        if (c == '"') {
            span.end = at_++;
            return at_ < end_; // a string never ends the text
        }
        if (c == '\\') {
            span.hasEscape = true;
            if (end_ - at_ < 2)
                return false;
            if (at_[1] == 'u') {
                if (end_ - at_ < 6)
                    return false;
                for (int i = 2; i < 6; ++i) {
                    if (hexValue(at_[i]) < 0)
                        return false;
                }
                at_ += 6;
            } else {
                at_ += 2;
            }
            ++span.units;
            continue;
        }
        // A UTF-8 sequence: shortest form, no surrogates, nothing above U+10FFFF.
        qsizetype length;
        char32_t point;
        char32_t least;
        if (c < 0xC2)
            return false;
        if (c < 0xE0) {
            length = 2;
            point = c & 0x1F;
            least = 0x80;
        } else if (c < 0xF0) {
            length = 3;
            point = c & 0x0F;
            least = 0x800;
        } else if (c < 0xF5) {
            length = 4;
            point = c & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (end_ - at_ < length)
            return false;
        for (qsizetype i = 1; i < length; ++i) {
            const uchar next = uchar(at_[i]);
            if (!isContinuation(next))
                return false;
            point = point << 6 | (next & 0x3F);
        }
        if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
            return false;
        at_ += length;
        span.units += length == 4 ? 2 : 1;
    }
    return false;
}

// Numbers are scanned and converted as QJsonDocument does, which lets through some that RFC 8259
// does not (".5", "1.", "-.5"): what QByteArray's conversions take is a number.
bool Scanner::scanNumber()
{
    const char *start = at_;
    bool isInteger = true;
    if (at_ < end_ && *at_ == '-')
        ++at_;
    if (at_ < end_ && *at_ == '0') {
        ++at_;
    } else {
        while (at_ < end_ && *at_ >= '0' && *at_ <= '9')
            ++at_;
    }
    if (at_ < end_ && *at_ == '.') {
        ++at_;
        while (at_ < end_ && *at_ >= '0' && *at_ <= '9') {
            isInteger = isInteger && *at_ == '0';
            ++at_;
        }
    }
    if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
        isInteger = false;
        ++at_;
        if (at_ < end_ && (*at_ == '-' || *at_ == '+'))
            ++at_;
        while (at_ < end_ && *at_ >= '0' && *at_ <= '9')
            ++at_;
    }
    if (at_ >= end_)
        return false;
    const QByteArray number = QByteArray::fromRawData(start, at_ - start);
    bool ok = false;
    if (isInteger)
        number.toLongLong(&ok);
    if (!ok)
        number.toDouble(&ok);
    return ok;
}

// After the first letter of null, true or false: the rest, with at least `needed` bytes left.
bool Scanner::skipLiteral(const char *rest, qsizetype needed)
{
    const qsizetype length = qsizetype(std::strlen(rest));
    if (end_ - at_ < needed || std::memcmp(at_, rest, size_t(length)) != 0)
        return false;
    at_ += length;
    return true;
}

// From the first byte of a value (at_ < end_) to just after its last.
bool Scanner::skipValue()
{
    StringSpan span;
    switch (*at_++) {
    case 'n':
        return skipLiteral("ull", 4);
    case 't':
        return skipLiteral("rue", 4);
    case 'f':
        return skipLiteral("alse", 5);
    case '"':
        return scanString(span);
    case '[':
        return skipArray();
    case '{':
        return skipObject();
    case ',':
    case ']':
    case '}':
        return false;
    default:
        --at_;
        return scanNumber();
    }
}

// After the opening bracket.
bool Scanner::skipArray()
{
    if (++depth_ > kNestingLimit || !skipSpace())
        return false;
    if (*at_ == ']')
        ++at_;
    else if (!skipValue() || !skipRestOfArray(nextToken()))
        return false;
    --depth_;
    return true;
}

// After a value of an array and the token that followed it: skips the array's further values,
// up to and including its closing bracket.
bool Scanner::skipRestOfArray(char token)
{
    while (token == ',') {
        if (!skipSpace() || !skipValue())
            return false;
        token = nextToken();
    }
    return token == ']';
}

// After the opening brace.
bool Scanner::skipObject()
{
    if (++depth_ > kNestingLimit)
        return false;
    char token = nextToken();
    while (token == '"') {
        StringSpan key;
        if (!scanString(key) || nextToken() != ':' || !skipSpace() || !skipValue())
            return false;
        token = nextToken();
        if (token != ',')
            break;
        token = nextToken();
        if (token == '}')
            return false;
    }
    if (token != '}')
        return false;
    --depth_;
    return true;
}

// One entry of "result", after its opening bracket: a keyword and its count when its first value
// is a string.
bool Scanner::readEntry(SuggestionList &suggestions)
{
    if (++depth_ > kNestingLimit || !skipSpace())
        return false;
    if (*at_ == ']') {
        ++at_;
        --depth_;
        return true;
    }
    StringSpan keyword;
    const bool hasKeyword = *at_ == '"';
    if (hasKeyword) {
        ++at_;
        if (!scanString(keyword))
            return false;
    } else if (!skipValue()) {
        return false;
    }
    // The count: a string's text, a number as written, nothing for anything else.
    StringSpan count;
    DeferredEntry::Count countKind = DeferredEntry::Count::None;
    char token = nextToken();
    if (token == ',') {
        if (!skipSpace())
            return false;
        const char first = *at_;
        if (first == '"') {
            ++at_;
            if (!scanString(count))
                return false;
            countKind = DeferredEntry::Count::String;
        } else if (first == 'n' || first == 't' || first == 'f' || first == '[' || first == '{'
            || first == ',' || first == ']' || first == '}') {
            if (!skipValue())
                return false;
        } else {
            count.begin = at_;
            if (!scanNumber())
                return false;
            count.end = at_;
            countKind = DeferredEntry::Count::Number;
        }
        token = nextToken();
    }
    if (!skipRestOfArray(token))
        return false;
    --depth_;
    if (!hasKeyword)
        return true;
    if (deferred_) {
        deferred_->push_back(
            DeferredEntry{deferredString(keyword), deferredString(count), countKind});
        return true;
    }
    suggestions.append(Suggestion{decode(keyword), countText(count, countKind)});
    return true;
}

// The array of "result", after its opening bracket.
bool Scanner::readResultArray(SuggestionList &suggestions)
{
    // Every entry starts with a bracket, so counting them (with any in strings or deeper) gives
    // enough room; a text cannot hold more entries with a keyword than its length allows. Deferred
    // entries go to their own list.
    if (!deferred_) {
        qsizetype brackets = 0;
        for (const char *at = at_;
             (at = static_cast<const char *>(std::memchr(at, '[', size_t(end_ - at)))) != nullptr;
             ++at)
            ++brackets;
        suggestions.reserve(qMin(brackets, (end_ - at_) / kSmallestEntry + 1));
    }

    if (++depth_ > kNestingLimit || !skipSpace())
        return false;
    if (*at_ == ']') {
        ++at_;
    } else {
        while (true) {
            if (!skipSpace())
                return false;
            if (*at_ == '[') {
                ++at_;
                if (!readEntry(suggestions))
                    return false;
            } else if (!skipValue()) {
                return false;
            }
            const char token = nextToken();
            if (token == ']')
                break;
            if (token != ',')
                return false;
        }
    }
    --depth_;
    return true;
}

std::optional<JsonReading> Scanner::read()
{
    JsonReading reading;
    if (end_ - at_ > 3 && std::memcmp(at_, kByteOrderMark, 3) == 0)
        at_ += 3;
    if (nextToken() != '{')
        return reading;

    depth_ = 1;
    char token = nextToken();
    while (token == '"') {
        StringSpan key;
        if (!scanString(key) || nextToken() != ':' || !skipSpace())
            return std::nullopt;
        if (equalsResult(key)) {
            // A later "result" replaces an earlier one.
            reading.suggestions.clear();
            if (deferred_)
                deferred_->clear();
            reading.hasResultArray = *at_ == '[';
            if (reading.hasResultArray) {
                ++at_;
                if (!readResultArray(reading.suggestions))
                    return std::nullopt;
            } else if (!skipValue()) {
                return std::nullopt;
            }
        } else if (!skipValue()) {
            return std::nullopt;
        }
        token = nextToken();
        if (token != ',')
            break;
        token = nextToken();
        if (token == '}')
            return std::nullopt;
    }
    if (token != '}' || skipSpace())
        return std::nullopt;
    reading.isObject = true;
    if (reading.suggestions.capacity() > 2 * reading.suggestions.size() + 16)
        reading.suggestions.squeeze();
    return reading;
}

} // namespace

std::optional<JsonReading> scanJsonReading(QByteArrayView json)
{
    return Scanner(json).read();
}

std::optional<JsonReading> scanJsonReadingReleasing(QByteArray &json, qsizetype releaseStep)
{
    // Offsets are 32 bits; a text another object shares would be copied, not cut down.
    if (json.size() > qsizetype(std::numeric_limits<quint32>::max()) || !json.isDetached())
        return scanJsonReading(json);
    // Freed block by block as the entries are decoded, making room for their keywords.
    std::deque<DeferredEntry> deferred;
    std::optional<JsonReading> reading = Scanner(json, &deferred).read();
    if (!reading || !reading->isObject)
        return reading;
    // The entries stand in the text in their order, so decoding them from the last one back
    // leaves the text behind the entry decoded last unread: it is cut off every releaseStep bytes.
    SuggestionList &suggestions = reading->suggestions;
    // Reserved first: resize() alone would round the room up to a power of two.
    suggestions.reserve(qsizetype(deferred.size()));
    suggestions.resize(qsizetype(deferred.size()));
    qsizetype kept = json.size();
    for (qsizetype i = qsizetype(deferred.size()) - 1; i >= 0; --i) {
        const DeferredEntry entry = deferred.back();
        deferred.pop_back();
        suggestions[i] = suggestionIn(json.constData(), entry);
        if (kept - entry.keyword.begin >= releaseStep) {
            kept = entry.keyword.begin;
            json.truncate(kept);
            json.squeeze();
        }
    }
    json = QByteArray();
    return reading;
}

std::optional<JsonReading> scanJsonReadingPending(QByteArray &json)
{
    if (json.size() > qsizetype(std::numeric_limits<quint32>::max()))
        return scanJsonReading(json);
    std::deque<DeferredEntry> deferred;
    std::optional<JsonReading> reading = Scanner(json, &deferred).read();
    if (!reading || !reading->isObject)
        return reading;
    if (reading->hasResultArray)
        reading->pending
            = std::make_shared<const PendingSuggestions>(std::move(json), std::move(deferred));
    json = QByteArray();
    return reading;
}

Suggestion PendingSuggestions::at(qsizetype index) const
{
    return suggestionIn(m_text.constData(), m_entries[size_t(index)]);
}

QString PendingSuggestions::count(qsizetype index) const
{
    const DeferredEntry &entry = m_entries[size_t(index)];
    return countText(spanIn(m_text.constData(), entry.count), entry.countKind);
}

qsizetype PendingSuggestions::keywordUtf8Room(qsizetype index) const
{
    const DeferredString &keyword = m_entries[size_t(index)].keyword;
    return qsizetype(keyword.end - keyword.begin);
}

qsizetype PendingSuggestions::escapedKeywordsUtf8Room() const
{
    qsizetype room = 0;
    for (const DeferredEntry &entry : m_entries) {
        if (entry.keyword.hasEscape)
            room += qsizetype(entry.keyword.end - entry.keyword.begin);
    }
    return room;
}

QByteArrayView PendingSuggestions::keywordUtf8(qsizetype index) const
{
    const DeferredString &keyword = m_entries[size_t(index)].keyword;
    if (keyword.hasEscape)
        return {};
    // Valid UTF-8 as the scan checked it; decode() drops a byte order mark at the start.
    const char *at = m_text.constData() + keyword.begin;
    const char *const end = m_text.constData() + keyword.end;
    if (end - at >= 3 && std::memcmp(at, kByteOrderMark, 3) == 0)
        at += 3;
    return QByteArrayView(at, end - at);
}

char *PendingSuggestions::writeKeywordUtf8(qsizetype index, char *out) const
{
    const DeferredString &keyword = m_entries[size_t(index)].keyword;
    if (!keyword.hasEscape) {
        const QByteArrayView utf8 = keywordUtf8(index);
        if (!utf8.isEmpty())
            std::memcpy(out, utf8.data(), size_t(utf8.size()));
        return out + utf8.size();
    }
    // The outputs' UTF-8, a lone surrogate as U+FFFD (QString::toUtf8 would write a '?'). An
    // escape stands for at most as many bytes of UTF-8 as it takes: \uXXXX for 3 at most, a pair
    // of them for 4, a backslash and a byte for 2.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QByteArray utf8 = encoder.encode(decode(spanIn(m_text.constData(), keyword)));
    Q_ASSERT(utf8.size() <= qsizetype(keyword.end - keyword.begin));
    if (!utf8.isEmpty())
        std::memcpy(out, utf8.constData(), size_t(utf8.size()));
    return out + utf8.size();
}

SuggestionList PendingSuggestions::all() const
{
    SuggestionList suggestions;
    suggestions.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        suggestions.append(at(i));
    return suggestions;
}

} // namespace queyu
