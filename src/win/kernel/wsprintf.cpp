// wsprintf: the platform's own small printf. Conversions: %d %i %u %x %X %c
// %s %%, with the flags '-' and '0', a width (or '*'), and 'l' meaning the
// 32-bit LONG/DWORD as on Windows. No floating point, as on Windows.
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "win/kernel/kernel.h"

namespace {

// Windows never writes more than 1024 characters, terminator included.
constexpr int BufferLimit = 1024;

// Text past the limit is dropped without an error, and length_ counts only what was stored. The
// class is not told the real size of the buffer, so the caller must provide room for the whole
// result, up to 1024 bytes.
class Output {
public:
    explicit Output(LPSTR buffer) : buffer_(buffer) {}
    void Put(char c) {
        // Stops at 1023 characters, so that Finish always has a place left for the terminator.
        if (length_ < BufferLimit - 1)
            buffer_[length_++] = c;
    }
    void Put(const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i)
            Put(s[i]);
    }
    void Pad(char c, int count) {
        for (int i = 0; i < count; ++i)
            Put(c);
    }
    int Finish() {
        buffer_[length_] = '\0';
        return length_;
    }

private:
    LPSTR buffer_;
    int length_ = 0;
};

struct Spec {
    bool Left = false;
    bool Zero = false;
    int Width = 0;
};

// Width is a minimum: a longer field is written whole, never cut. With "%05d" and -42 the sign and
// digits take 3 places, pad is 2 and the result is "-0042"; with "%5d" it is "  -42". Left is
// tested first, so '-' overrides '0'.
void PutField(Output& out, const Spec& spec, const char* sign, const char* body, size_t n) {
    size_t signLength = std::strlen(sign);
    int pad = spec.Width - int(signLength + n);
    if (pad < 0)
        pad = 0;
    if (spec.Left) {
        out.Put(sign, signLength);
        out.Put(body, n);
        out.Pad(' ', pad);
    } else if (spec.Zero) {
        out.Put(sign, signLength); // zeros go between the sign and the digits
        out.Pad('0', pad);
        out.Put(body, n);
    } else {
        out.Pad(' ', pad);
        out.Put(sign, signLength);
        out.Put(body, n);
    }
}

// Fills backwards from `end` and returns the count, so the text starts at end - n and has no
// terminator. The loop body runs before its test, which makes 0 come out as "0".
size_t Digits(std::uint32_t value, unsigned base, bool upper, char* end) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* p = end;
    do {
        *--p = digits[value % base];
        value /= base;
    } while (value != 0);
    return size_t(end - p);
}

} // namespace

// Returns the length without the terminator. A null buffer gives 0 with nothing written; a null
// format gives an empty string.
int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    if (buffer == nullptr)
        return 0;
    Output out(buffer);
    if (format == nullptr)
        return out.Finish();
    va_list args;
    va_start(args, format);
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        const char* start = p++;
        Spec spec;
        // Zeros before the width are flags, so "%08lX" sets Zero and leaves 8 as the width.
        for (;; ++p) {
            if (*p == '-')
                spec.Left = true;
            else if (*p == '0')
                spec.Zero = true;
            else
                break;
        }
        if (*p == '*') {
            spec.Width = va_arg(args, int);
            if (spec.Width < 0) {
                spec.Left = true;
                spec.Width = -spec.Width;
            }
            ++p;
        }
        while (*p >= '0' && *p <= '9') {
            spec.Width = spec.Width * 10 + (*p - '0');
            if (spec.Width > BufferLimit)
                spec.Width = BufferLimit;
            ++p;
        }
        if (*p == 'l')
            ++p; // 'l' is the 32-bit long; int and LONG are the same width here
        // Enough for 32 bits in either base: at most 10 decimal digits or 8 hexadecimal ones.
        char digits[16];
        char* end = digits + sizeof digits;
        switch (*p) {
        case 'd':
        case 'i': {
            std::int32_t v = va_arg(args, std::int32_t);
            // Negated as unsigned, because -2147483648 has no positive counterpart in 32 signed
            // bits.
            std::uint32_t magnitude = v < 0 ? 0u - std::uint32_t(v) : std::uint32_t(v);
            size_t n = Digits(magnitude, 10, false, end);
            PutField(out, spec, v < 0 ? "-" : "", end - n, n);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            std::uint32_t v = va_arg(args, std::uint32_t);
            size_t n = Digits(v, *p == 'u' ? 10 : 16, *p == 'X', end);
            PutField(out, spec, "", end - n, n);
            break;
        }
        case 'c': {
            char c = char(va_arg(args, int));
            spec.Zero = false;
            PutField(out, spec, "", &c, 1);
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            if (s == nullptr)
                s = "(null)";
            spec.Zero = false;
            PutField(out, spec, "", s, std::strlen(s));
            break;
        }
        case '%':
            out.Put('%');
            break;
        default:
            // Not a conversion we know: copy it as it stands.
            out.Put(start, size_t(p - start));
            // The format ended inside the conversion, as in "50%". Stepping back lets the loop's
            // ++p land on the terminator again instead of running past it.
            if (*p == '\0')
                --p;
            else
                out.Put(*p);
            break;
        }
    }
    va_end(args);
    return out.Finish();
}
