/*
 * Evaluates an integer constant expression over a token span by recursive descent: Conditional
 * reads ?:, Binary climbs precedence over the operator table, and Unary reads prefix operators,
 * parentheses and literals. Arithmetic runs on uint64_t and is converted back, so overflow wraps
 * instead of being undefined. The first failure message goes into the caller's string, and every
 * level returns false up the chain.
 */
#include "platform/gfxshader/ShaderExpression.h"

#include <climits>

namespace gfx
{
namespace
{

// Each ?: branch, parenthesis, prefix operator and binary right operand adds one level; past this
// the reader fails instead of recursing further.
constexpr int kMaxNesting = 200;

struct BinaryOperator
{
    const char* text;
    int precedence;
};

// Higher numbers bind tighter. Tokens match only by exact text, so "<=" never matches the "<"
// entry.
constexpr BinaryOperator kBinaryOperators[] = {
    {"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5}, {"==", 6}, {"!=", 6}, {"<", 7},  {"<=", 7},
    {">", 7},  {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10},
};

// Since C++20 this conversion is modular, so wrapped results come back negative; for example, bit
// pattern 0xFFFFFFFFFFFFFFFF gives -1.
int64_t Wrap(uint64_t bits)
{
    return static_cast<int64_t>(bits);
}

class ExpressionReader
{
public:
    ExpressionReader(std::span<const ShaderToken> tokens, std::string& error) : tokens_(tokens), error_(error)
    {
    }

    // The whole span must be consumed: "1 2" fails at "2".
    bool Read(int64_t& value)
    {
        if (!Conditional(value, 0)) return false;
        if (pos_ != tokens_.size())
            return Fail("unexpected '" + tokens_[pos_].text + "' in constant expression");
        return true;
    }

private:
    // Only the first message is kept, because each caller that unwinds through a failure may call
    // Fail again.
    bool Fail(std::string message)
    {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    bool Next(const char* punct)
    {
        if (pos_ < tokens_.size() && tokens_[pos_].Is(punct))
        {
            ++pos_;
            return true;
        }
        return false;
    }

    // Right-associative: in "a ? b : c ? d : e" the false branch is itself read by Conditional.
    // Both branches are read and evaluated before the condition picks one.
    bool Conditional(int64_t& value, int depth)
    {
        if (depth > kMaxNesting) return Fail("constant expression nested too deeply");
        if (!Binary(value, 1, depth)) return false;
        if (!Next("?")) return true;
        int64_t whenTrue = 0, whenFalse = 0;
        if (!Conditional(whenTrue, depth + 1)) return false;
        if (!Next(":")) return Fail("missing ':' in constant expression");
        if (!Conditional(whenFalse, depth + 1)) return false;
        value = value != 0 ? whenTrue : whenFalse;
        return true;
    }

    // Returns null for a non-operator or one binding looser than minPrecedence, which ends the
    // loop in Binary.
    const BinaryOperator* PeekOperator(int minPrecedence) const
    {
        if (pos_ >= tokens_.size() || tokens_[pos_].kind != ShaderTokenKind::Punct) return nullptr;
        for (const BinaryOperator& op : kBinaryOperators)
            if (tokens_[pos_].text == op.text && op.precedence >= minPrecedence) return &op;
        return nullptr;
    }

    // For "1 + 2 * 3", the "+" (9) reads its right side with minimum 10, so "*" is taken there,
    // giving 6 and then 7. For "8 - 2 - 1", the right side of the first "-" stops before the
    // second, giving (8-2)-1 = 5.
    bool Binary(int64_t& value, int minPrecedence, int depth)
    {
        if (!Unary(value, depth)) return false;
        while (const BinaryOperator* op = PeekOperator(minPrecedence))
        {
            ++pos_;
            int64_t rhs = 0;
            if (!Binary(rhs, op->precedence + 1, depth + 1)) return false;
            if (!Apply(op->text, value, rhs)) return false;
        }
        return true;
    }

    bool Apply(std::string_view op, int64_t& lhs, int64_t rhs)
    {
        const uint64_t a = static_cast<uint64_t>(lhs), b = static_cast<uint64_t>(rhs);
        if (op == "/" || op == "%")
        {
            if (rhs == 0) return Fail("division by zero in constant expression");
            // INT64_MIN / -1 overflows in C++, so the quotient is set to the wrapped value
            // INT64_MIN and the remainder to 0.
            if (lhs == INT64_MIN && rhs == -1)
                lhs = op == "/" ? INT64_MIN : 0;
            else
                lhs = op == "/" ? lhs / rhs : lhs % rhs;
            return true;
        }
        if (op == "<<" || op == ">>")
        {
            // Counts outside 0..63 give 0, except a right shift of a negative value, which gives
            // -1, as shifting one bit at a time would.
            if (rhs < 0 || rhs >= 64)
                lhs = op == "<<" || lhs >= 0 ? 0 : -1;
            else
                lhs = op == "<<" ? Wrap(a << rhs) : lhs >> rhs;
            return true;
        }
        if (op == "+")
            lhs = Wrap(a + b);
        else if (op == "-")
            lhs = Wrap(a - b);
        else if (op == "*")
            lhs = Wrap(a * b);
        else if (op == "&")
            lhs = Wrap(a & b);
        else if (op == "|")
            lhs = Wrap(a | b);
        else if (op == "^")
            lhs = Wrap(a ^ b);
        else if (op == "&&")
            lhs = lhs != 0 && rhs != 0;
        else if (op == "||")
            lhs = lhs != 0 || rhs != 0;
        else if (op == "==")
            lhs = lhs == rhs;
        else if (op == "!=")
            lhs = lhs != rhs;
        else if (op == "<")
            lhs = lhs < rhs;
        else if (op == "<=")
            lhs = lhs <= rhs;
        else if (op == ">")
            lhs = lhs > rhs;
        else
            lhs = lhs >= rhs;
        return true;
    }

    // Prefix operators apply to the next unary operand, so "- - 1" is -(-1) = 1. A prefix "+"
    // leaves the value unchanged, and negating INT64_MIN wraps back to INT64_MIN.
    bool Unary(int64_t& value, int depth)
    {
        if (depth > kMaxNesting) return Fail("constant expression nested too deeply");
        if (pos_ >= tokens_.size()) return Fail("constant expression expected");
        const ShaderToken& token = tokens_[pos_++];
        if (token.Is("+") || token.Is("-") || token.Is("~") || token.Is("!"))
        {
            if (!Unary(value, depth + 1)) return false;
            if (token.Is("-"))
                value = Wrap(0 - static_cast<uint64_t>(value));
            else if (token.Is("~"))
                value = Wrap(~static_cast<uint64_t>(value));
            else if (token.Is("!"))
                value = value == 0;
            return true;
        }
        if (token.Is("("))
        {
            if (!Conditional(value, depth + 1)) return false;
            return Next(")") ? true : Fail("missing ')' in constant expression");
        }
        if (token.kind == ShaderTokenKind::Number) return Number(token.text, value);
        // Identifiers reaching here are errors; callers must have replaced them.
        if (token.IsIdentifier()) return Fail("'" + token.text + "' is not a constant");
        return Fail("unexpected '" + token.text + "' in constant expression");
    }

    // Strips trailing u/U/l/L in any order, then picks the base: "0x" with digits is 16, a longer
    // string starting with 0 is 8, and anything else, including "0", is 10. A digit outside the
    // base fails, so "09", "0x" and "1.5" fail.
    bool Number(const std::string& text, int64_t& value)
    {
        size_t end = text.size();
        while (end > 0 &&
               (text[end - 1] == 'u' || text[end - 1] == 'U' || text[end - 1] == 'l' || text[end - 1] == 'L'))
            --end;
        const std::string digits = text.substr(0, end);
        unsigned base = 10;
        size_t start = 0;
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
            base = 16, start = 2;
        else if (digits.size() > 1 && digits[0] == '0')
            base = 8, start = 1;
        // Catches a literal left empty once its suffixes are stripped.
        if (start == digits.size() && base != 8) return Fail("invalid integer constant '" + text + "'");
        uint64_t bits = 0;
        for (size_t i = start; i < digits.size(); ++i)
        {
            const char c = digits[i];
            unsigned digit = 99;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            if (digit >= base) return Fail("invalid integer constant '" + text + "'");
            // Values past 64 bits wrap modulo 2^64.
            bits = bits * base + digit;
        }
        value = Wrap(bits);
        return true;
    }

    std::span<const ShaderToken> tokens_;
    std::string& error_;
    size_t pos_ = 0;
};

} // namespace

// The error is cleared first so that Fail records this call's first message.
bool EvaluateShaderExpression(std::span<const ShaderToken> tokens, int64_t& value, std::string& error)
{
    error.clear();
    value = 0;
    return ExpressionReader(tokens, error).Read(value);
}

} // namespace gfx
