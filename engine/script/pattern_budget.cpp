/*
 * Walks a Lua pattern search without building any result, to learn whether it ends within a step
 * budget. Each dry run makes its own PatternDryRun, whose start-position loop calls match;
 * match_rest takes simple pattern items in a loop and goes back through match, by way of the
 * expand and capture helpers, where a choice may have to be undone. They share one step counter
 * and one malformed flag, so a null pointer means either no match or a stopped walk. The two
 * remaining functions, no_specials and pattern_repeats, look at the pattern alone.
 */
#include "engine/script/pattern_budget.h"

#include <cctype>
#include <cstring>

namespace zd::script {
namespace {

// A dry run of Lua's pattern matcher that counts its steps, so a search whose backtracking
// would not end in good time is refused before the real one (which no hook can stop) runs.
// It follows the matcher's search order exactly; what it cannot read it calls malformed and
// leaves to the real search, which raises the error on the same path.
class PatternDryRun {
public:
    using Outcome = DryRun;

    // Keeps raw pointers into both views, so the texts must outlive the object.
    PatternDryRun(std::string_view subject, std::string_view pattern, long long budget)
        : src_init_(subject.data()), src_end_(subject.data() + subject.size()),
          p_end_(pattern.data() + pattern.size()), budget_(budget) {}

    // string.find and string.match from byte `init` (0-based), anchored on a leading '^'.
    Outcome find(std::size_t init, const char* p) {
        // `init` must not lie past the end of the subject, since the loop body runs before the end
        // is tested. The end itself is tried too, because a pattern such as "a*" can match the
        // empty text there.
        const bool anchor = p < p_end_ && *p == '^';
        if (anchor) ++p;
        const char* s1 = src_init_ + init;
        do {
            // Captures and depth start afresh at each position, but steps_ does not: the budget
            // covers the whole search.
            level_ = 0;
            depth_ = MAX_DEPTH;
            if (match(s1, p) || stopped()) break;
        } while (s1++ < src_end_ && !anchor);
        return outcome();
    }

    // The whole walk of string.gmatch (no anchor) or string.gsub (up to `max_subs` replacements).
    Outcome replace_all(std::size_t init, const char* p, bool gsub, long long max_subs) {
        const bool anchor = gsub && p < p_end_ && *p == '^';
        if (anchor) ++p;
        const char* src = src_init_ + init;
        const char* last = nullptr;
        long long n = 0;
        while (!stopped() && src <= src_end_ && (!gsub || n < max_subs)) {
            level_ = 0;
            depth_ = MAX_DEPTH;
            const char* e = match(src, p);
            // An empty match right where the last one ended does not count. With gsub, "%w*" on
            // "abc" matches up to 3, then finds the empty match at 3 again and stops with n = 1.
            if (e && e != last) {
                ++n;
                src = last = e;
            } else if (src < src_end_ || !gsub) {
                // gmatch steps past the end here, which ends the loop; gsub leaves through the
                // break below instead.
                ++src;
            } else {
                break;
            }
            if (anchor) break;
        }
        return outcome();
    }

private:
    static constexpr int MAX_CAPTURES = 32;  // the matcher's own limit
    static constexpr int MAX_DEPTH = 200;  // the matcher's own "pattern too complex" depth
    static constexpr std::ptrdiff_t UNFINISHED = -1;
    static constexpr std::ptrdiff_t POSITION = -2;

    // A run that uses exactly the budget still fits; the first step beyond it stops the walk.
    bool stopped() const { return malformed_ || steps_ > budget_; }
    Outcome outcome() const {
        if (malformed_) return Outcome::malformed;
        return steps_ > budget_ ? Outcome::too_long : Outcome::fits;
    }
    // Also used for too many captures or too deep a recursion, not just for bad syntax. The flag
    // is never cleared, so the walk unwinds without trying other choices.
    const char* fail() {
        malformed_ = true;
        return nullptr;
    }

    static bool match_class(int c, int cl) {
        bool res;
        switch (std::tolower(cl)) {
            case 'a': res = std::isalpha(c); break;
            case 'c': res = std::iscntrl(c); break;
            case 'd': res = std::isdigit(c); break;
            case 'g': res = std::isgraph(c); break;
            case 'l': res = std::islower(c); break;
            case 'p': res = std::ispunct(c); break;
            case 's': res = std::isspace(c); break;
            case 'u': res = std::isupper(c); break;
            case 'w': res = std::isalnum(c); break;
            case 'x': res = std::isxdigit(c); break;
            default: return cl == c;
        }
        // An upper-case class letter is the complement, so "%D" accepts whatever "%d" does not.
        // Characters that name no class, as in "%.", have already been compared literally.
        return std::isupper(cl) ? !res : res;
    }

    // `p` on the '[', `ec` on the closing ']'.
    static bool match_bracket(int c, const char* p, const char* ec) {
        bool sig = true;
        if (p[1] == '^') {
            sig = false;
            ++p;
        }
        while (++p < ec) {
            if (*p == '%') {
                ++p;
                if (match_class(c, static_cast<unsigned char>(*p))) return sig;
            } else if (p[1] == '-' && p + 2 < ec) {
                // After the jump p[-2] is the low end and *p the high end. A '-' directly before
                // the closing bracket makes no range, so "[a-]" holds 'a' and '-'.
                p += 2;
                if (static_cast<unsigned char>(p[-2]) <= c && c <= static_cast<unsigned char>(*p)) return sig;
            } else if (static_cast<unsigned char>(*p) == c) {
                return sig;
            }
        }
        return !sig;
    }

    // The end of the single-character class at `p`; null when it is malformed.
    const char* class_end(const char* p) {
        const char c = *p++;
        if (c == '%') {
            if (p >= p_end_) return fail();
            return p + 1;
        }
        if (c == '[') {
            if (p < p_end_ && *p == '^') ++p;
            // One item is consumed before ']' is looked for, so a ']' in first place belongs to
            // the set: "[]]" is a set of one character. A '%' takes the next character with it, so
            // "[%]]" does not end early.
            do {
                if (p >= p_end_) return fail();
                if (*(p++) == '%' && p < p_end_) ++p;
            } while (p >= p_end_ || *p != ']');
            return p + 1;
        }
        return p;
    }

    bool single(const char* s, const char* p, const char* ep) const {
        if (s >= src_end_) return false;
        const int c = static_cast<unsigned char>(*s);
        switch (*p) {
            case '.': return true;
            case '%': return match_class(c, static_cast<unsigned char>(p[1]));
            case '[': return match_bracket(c, p, ep - 1);
            default: return static_cast<unsigned char>(*p) == c;
        }
    }

    const char* match(const char* s, const char* p) {
        // Depth counts nested calls, not pattern items: it is given back on return, and items
        // handled by the loop in match_rest use none.
        if (depth_-- == 0) return fail();
        const char* r = match_rest(s, p);
        ++depth_;
        return r;
    }

    const char* match_rest(const char* s, const char* p) {
        for (;;) {
            if (++steps_ > budget_ || malformed_) return nullptr;
            if (p == p_end_) return s;
            switch (*p) {
                case '(':
                    if (p + 1 < p_end_ && p[1] == ')') return start_capture(s, p + 2, POSITION);
                    return start_capture(s, p + 1, UNFINISHED);
                case ')': return end_capture(s, p + 1);
                case '$':
                    // '$' is an anchor only as the last character of the pattern; elsewhere it
                    // falls through to an ordinary character.
                    if (p + 1 == p_end_) return s == src_end_ ? s : nullptr;
                    break;
                case '%':
                    if (p + 1 >= p_end_) break;  // class_end reports it
                    if (p[1] == 'b') {
                        s = balance(s, p + 2);
                        if (!s) return nullptr;
                        // Skips '%', 'b' and the two delimiters; balance has already checked that
                        // both exist.
                        p += 4;
                        continue;
                    }
                    if (p[1] == 'f') {
                        p += 2;
                        if (p >= p_end_ || *p != '[') return fail();
                        const char* ep = class_end(p);
                        if (!ep) return nullptr;
                        // Both ends of the subject count as a zero character, so "%f[%a]" can
                        // match before a letter at the very start.
                        const int prev = s == src_init_ ? 0 : static_cast<unsigned char>(s[-1]);
                        const int cur = s < src_end_ ? static_cast<unsigned char>(*s) : 0;
                        if (!match_bracket(prev, p, ep - 1) && match_bracket(cur, p, ep - 1)) {
                            p = ep;
                            continue;
                        }
                        return nullptr;
                    }
                    if (std::isdigit(static_cast<unsigned char>(p[1]))) {
                        s = match_capture(s, p[1]);
                        if (!s) return nullptr;
                        p += 2;
                        continue;
                    }
                    break;
                default: break;
            }
            const char* ep = class_end(p);
            if (!ep) return nullptr;
            // The view need not end in a zero, so the end is tested before the suffix is read.
            const char rep = ep < p_end_ ? *ep : '\0';
            if (!single(s, p, ep)) {
                // These suffixes accept zero repetitions, so the walk goes on behind them without
                // consuming a character.
                if (rep == '*' || rep == '?' || rep == '-') {
                    p = ep + 1;
                    continue;
                }
                return nullptr;
            }
            switch (rep) {
                case '?':
                    // Taking the character is tried first, in a nested call so that `s` is kept;
                    // if that fails, the loop goes on from the same `s` without it.
                    if (const char* r = match(s + 1, ep + 1)) return r;
                    p = ep + 1;
                    continue;
                // The required first character has just matched, so only the further ones are left
                // to expand.
                case '+': return max_expand(s + 1, p, ep);
                case '*': return max_expand(s, p, ep);
                case '-': return min_expand(s, p, ep);
                default:
                    ++s;
                    p = ep;
                    continue;
            }
        }
    }

    // Takes as many characters as it can, then gives them back one by one until the rest matches.
    // For "a*ab" on "aaab" it takes 3, fails there, and succeeds with 2. The scan costs steps as
    // well, so long runs are charged even when the rest fails at once.
    const char* max_expand(const char* s, const char* p, const char* ep) {
        std::ptrdiff_t i = 0;
        while (single(s + i, p, ep)) {
            ++i;
            if (++steps_ > budget_) return nullptr;
        }
        for (; i >= 0 && !stopped(); --i)
            if (const char* r = match(s + i, ep + 1)) return r;
        return nullptr;
    }

    // Tries the rest first and takes one more character only when that fails: "a-b" on "aab" tries
    // offsets 0, 1 and 2. The steps are counted by the nested match calls.
    const char* min_expand(const char* s, const char* p, const char* ep) {
        for (;;) {
            if (const char* r = match(s, ep + 1)) return r;
            if (stopped() || !single(s, p, ep)) return nullptr;
            ++s;
        }
    }

    const char* balance(const char* s, const char* p) {
        if (p + 1 >= p_end_) return fail();
        if (s >= src_end_ || *s != *p) return nullptr;
        const char open = p[0], close = p[1];
        int depth = 1;
        while (++s < src_end_) {
            if (++steps_ > budget_) return nullptr;
            // The closing character is tested before the opening one, so equal delimiters end at
            // the next occurrence instead of nesting. For "%b()" on "(a(b))" the depth goes 1, 2,
            // 1, 0.
            if (*s == close) {
                if (--depth == 0) return s + 1;
            } else if (*s == open) {
                ++depth;
            }
        }
        return nullptr;
    }

    const char* start_capture(const char* s, const char* p, std::ptrdiff_t what) {
        if (level_ >= MAX_CAPTURES) return fail();
        capture_[level_] = {s, what};
        ++level_;
        const char* r = match(s, p);
        // A failed branch takes its capture back, so the next alternative sees the same levels as
        // before.
        if (!r) --level_;
        return r;
    }

    const char* end_capture(const char* s, const char* p) {
        // Closes the innermost capture still open; position captures are passed over, as their
        // length is never UNFINISHED.
        int l = level_ - 1;
        while (l >= 0 && capture_[l].len != UNFINISHED) --l;
        if (l < 0) return fail();
        capture_[l].len = s - capture_[l].init;
        const char* r = match(s, p);
        if (!r) capture_[l].len = UNFINISHED;
        return r;
    }

    const char* match_capture(const char* s, char digit) {
        // "%1" is index 0; "%0" gives -1 and is refused, as is a capture not yet closed.
        const int l = digit - '1';
        if (l < 0 || l >= level_ || capture_[l].len == UNFINISHED) return fail();
        const std::ptrdiff_t len = capture_[l].len;
        // Charged by length, since the comparison may read the whole captured text. A position
        // capture has a negative length, costs nothing here and never matches.
        if (len > 0) steps_ += len;
        if (len >= 0 && src_end_ - s >= len && std::memcmp(capture_[l].init, s, static_cast<std::size_t>(len)) == 0)
            return s + len;
        return nullptr;
    }

    struct Capture {
        const char* init;
        // Length in bytes, or one of the two negative markers UNFINISHED and POSITION.
        std::ptrdiff_t len;
    };

    const char* src_init_;
    const char* src_end_;
    const char* p_end_;
    long long budget_;
    long long steps_ = 0;
    bool malformed_ = false;
    int depth_ = MAX_DEPTH;
    int level_ = 0;
    Capture capture_[MAX_CAPTURES];
};


// Past the ']' of the set whose '[' is at `i`; the pattern's size when it has none.
std::size_t set_end(std::string_view pat, std::size_t i) {
    // Follows the same rules as class_end, so that both agree on where a set stops.
    std::size_t j = i + 1;
    if (j < pat.size() && pat[j] == '^') ++j;
    do {
        if (j >= pat.size()) return pat.size();
        if (pat[j++] == '%' && j < pat.size()) ++j;
    } while (j >= pat.size() || pat[j] != ']');
    return j + 1;
}

}  // namespace

// A fault in the pattern shows only if the walk reaches it: "a[" on "b" gives `fits`, because 'a'
// never matches.
DryRun dry_run_find(std::string_view subject, std::string_view pattern, std::size_t init, long long budget) {
    return PatternDryRun(subject, pattern, budget).find(init, pattern.data());
}

DryRun dry_run_all(std::string_view subject, std::string_view pattern, std::size_t init, bool gsub,
                   long long max_subs, long long budget) {
    return PatternDryRun(subject, pattern, budget).replace_all(init, pattern.data(), gsub, max_subs);
}

// `p` must have a zero at p[len], as the C string functions stop only there. Each round checks one
// stretch between zeros, so "a\0b" takes two.
bool no_specials(const char* p, std::size_t len) {
    std::size_t upto = 0;
    do {
        if (std::strpbrk(p + upto, "^$*+?.([%-")) return false;
        upto += std::strlen(p + upto) + 1;  // past an embedded zero
    } while (upto <= len);
    return true;
}

// Walks the pattern item by item as the matcher would, so a repetition sign standing where an item
// begins is an ordinary character: "a*b+" gives 2, "**" gives 1.
int pattern_repeats(std::string_view pat, bool leading_anchor) {
    std::size_t i = leading_anchor && !pat.empty() && pat[0] == '^' ? 1 : 0;
    int n = 0;
    while (i < pat.size()) {
        const char c = pat[i];
        if (c == '(' || c == ')') {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        if (c == '%' && i + 1 < pat.size()) {
            const char k = pat[i + 1];
            if (k == 'b') {
                // "%bxy" and back-references take no suffix in the matcher, so a sign behind them
                // starts a new item.
                i += 4;
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(k))) {
                i += 2;
                continue;
            }
            if (k == 'f') {
                i += 2;
                if (i >= pat.size() || pat[i] != '[') return n;
                i = set_end(pat, i);  // a frontier takes no repetition
                continue;
            }
            end = i + 2;
        } else if (c == '[') {
            end = set_end(pat, i);
        }
        if (end < pat.size() && std::strchr("*+-?", pat[end])) {
            ++n;
            ++end;
        }
        i = end;
    }
    return n;
}

}  // namespace zd::script
