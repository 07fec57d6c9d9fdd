/*
 * Evaluates formula text to a double. Evaluation holds the variable and function tables and the
 * depth and work counters. run() parses one text with a fresh Parser, which reads tokens from the
 * Lexer and calls back into variable() and call() for identifiers. Those evaluate definition texts
 * recursively through run() inside a Frame and remember their results per frame. Each name is
 * pushed on the caller's shared stack, so a definition reached again while it is being evaluated
 * is reported as circular. Nest and the guard in run() pair every enter() with a leave(), even
 * when a FormulaError unwinds.
 */
#include "shared/catalogue/FormulaParser.h"

#include "shared/catalogue/FormulaBuiltins.h"
#include "shared/catalogue/FormulaLexer.h"

#include <charconv>

namespace formula {

// Only ASCII letters change. Other bytes, including UTF-8 sequences, are kept as they are.
std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return out;
}

std::vector<std::string> splitParams(std::string_view text)
{
    // Stops at a NUL, as the text always ended there.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    // Every byte up to and including space counts as a blank, so tabs and line feeds separate
    // items too.
    const auto blank = [&](std::size_t i) { return i < text.size() && static_cast<unsigned char>(text[i]) <= ' '; };
    std::vector<std::string> items;
    std::size_t p = 0;
    while (blank(p))
        ++p;
    while (p < text.size()) {
        std::string item;
        if (text[p] == '"') {
            ++p;
            while (p < text.size()) {
                if (text[p] == '"') {
                    // Inside quotes a doubled quote stands for one quote: "x""y" gives x"y. A
                    // missing closing quote takes the rest of the text.
                    if (p + 1 < text.size() && text[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const std::size_t start = p;
            // An unquoted item ends at a blank or a comma, so "a b" gives two items without any
            // comma.
            while (p < text.size() && static_cast<unsigned char>(text[p]) > ' ' && text[p] != ',')
                ++p;
            item.assign(text.substr(start, p - start));
        }
        items.push_back(std::move(item));
        while (blank(p))
            ++p;
        if (p < text.size() && text[p] == ',') {
            // A comma that is the last character adds an empty item: "a, b," gives a, b and "".
            if (p + 1 == text.size())
                items.emplace_back();
            do
                ++p;
            while (blank(p));
        }
    }
    return items;
}

namespace {

std::string formatArgument(double v)
{
    char buf[32];
    // Fifteen significant digits. The text is both part of the remembered-call key and the
    // parameter's expression text, parsed again by the Lexer: 1e20 gives "1e+20", which the
    // decimal rule reads back.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

bool onStack(const std::vector<std::string> &stack, std::string_view entry)
{
    // Names are compared without letter case, so "a" is found when "A" is being evaluated.
    const std::string upper = upperAscii(entry);
    for (const std::string &s : stack)
        if (upperAscii(s) == upper)
            return true;
    return false;
}

// Pops the evaluation stack on every way out.
struct StackEntry {
    std::vector<std::string> &stack;
    StackEntry(std::vector<std::string> &s, std::string entry) : stack(s) { stack.push_back(std::move(entry)); }
    ~StackEntry() { stack.pop_back(); }
};

} // namespace

// Recursive descent with one token of lookahead. Each operation is applied as
// soon as the token after its right operand has been read, so the token read
// last is that lookahead ("" at the end), as it always was for "Zero Divide:".
class Parser {
public:
    Parser(Evaluation &ev, Frame &frame, std::string_view text) : ev_(ev), frame_(frame), lexer_(text) {}

    double parse()
    {
        // Reads the first token so that tok_ always holds the lookahead.
        advance();
        const double v = expression(1);
        // Any token left after a complete expression, such as the ")" in "1)", is a syntax error.
        if (tok_.kind != TokenKind::End)
            syntaxError();
        return v;
    }

private:
    struct Nest {
        Evaluation &ev;
        explicit Nest(Evaluation &e) : ev(e) { ev.enter(); }
        ~Nest() { ev.leave(); }
    };

    [[noreturn]] static void syntaxError() { throw FormulaError("syntax error"); }
    void advance() { tok_ = lexer_.next(); }
    bool isChar(char c) const { return tok_.kind == TokenKind::Char && tok_.text[0] == c; }

    static int precedence(const Token &t)
    {
        if (t.kind != TokenKind::Char)
            return 0;
        switch (t.text[0]) {
        case '+':
        case '-':
            return 1;
        case '*':
        case '/':
            return 2;
        case '^':
            return 3;
        default:
            return 0;
        }
    }

    double expression(int minPrec)
    {
        double left = unary();
        for (;;) {
            const int prec = precedence(tok_);
            // Precedence climbing. A level below minPrec ends this operand and returns to the
            // caller's loop.
            if (prec == 0 || prec < minPrec)
                return left;
            const char op = tok_.text[0];
            advance();
            double right;
            {
                Nest nest(ev_);
                // '^' passes its own level and so groups to the right: 2^3^2 is 2^9 = 512. The
                // other operators pass the level above their own and so group to the left: 2-3-4
                // is (2-3)-4 = -5.
                right = expression(op == '^' ? prec : prec + 1);
            }
            left = apply(op, left, right);
        }
    }

    double apply(char op, double x, double y) const
    {
        switch (op) {
        case '+':
            return checked(x + y);
        case '-':
            return checked(x - y);
        case '*':
            return checked(x * y);
        case '/':
            if (y == 0)
                throw FormulaError("Zero Divide:" + std::string(tok_.text));
            return checked(x / y);
        default:
            return power(x, y);
        }
    }

    double unary()
    {
        if (isChar('-') || isChar('+')) {
            const bool negate = isChar('-');
            advance();
            Nest nest(ev_);
            // The operand is a unary, not a power expression, so the sign binds tighter than '^':
            // -2^2 is (-2)^2 = 4. The right operand of '^' may still carry a sign: 2^-1 is 0.5.
            const double v = unary();
            return negate ? -v : v;
        }
        return primary();
    }

    double primary()
    {
        switch (tok_.kind) {
        case TokenKind::Number: {
            const double v = tok_.value;
            advance();
            return v;
        }
        case TokenKind::Identifier: {
            const std::string name(tok_.text);
            advance();
            // An identifier followed directly by "(" is a call, and any other identifier is a
            // variable.
            if (!isChar('('))
                return ev_.variable(name, frame_);
            advance();
            return ev_.call(name, arguments(), frame_);
        }
        case TokenKind::Char:
            if (isChar('(')) {
                advance();
                double v;
                {
                    Nest nest(ev_);
                    v = expression(1);
                }
                if (!isChar(')'))
                    syntaxError();
                advance();
                return v;
            }
            break;
        case TokenKind::End:
            break;
        }
        syntaxError();
    }

    // After "(": nothing, or expressions separated by "," (one at the end is
    // allowed), then ")".
    std::vector<double> arguments()
    {
        std::vector<double> args;
        Nest nest(ev_);
        // End of input inside the list fails in expression() with a syntax error, because no rule
        // accepts the End token.
        while (!isChar(')')) {
            args.push_back(expression(1));
            if (isChar(',')) {
                advance();
            } else if (!isChar(')')) {
                syntaxError();
            }
        }
        advance();
        return args;
    }

    Evaluation &ev_;
    Frame &frame_;
    Lexer lexer_;
    Token tok_;
};

Evaluation::Evaluation(const std::vector<std::string> &variables, const std::vector<FormulaFunction> &functions,
                       std::vector<std::string> &stack)
    : stack_(stack)
{
    for (const std::string &line : variables) {
        const auto eq = line.find('=');
        // Lines without '=' are skipped, and the name is not trimmed. The values are views into
        // the caller's strings, so the variables vector must outlive this object.
        if (eq != std::string::npos)
            variables_.emplace(upperAscii(std::string_view(line).substr(0, eq)), std::string_view(line).substr(eq + 1));
    }
    for (const FormulaFunction &f : functions)
        functions_.emplace(upperAscii(f.name), &f);
}

void Evaluation::enter()
{
    // The counter is restored before the throw, so the pending leave() calls of outer levels still
    // balance.
    if (++depth_ > kMaxNesting) {
        --depth_;
        throw FormulaError("Formula nested too deeply");
    }
}

double Evaluation::run(std::string_view expr, Frame &frame)
{
    // The count never goes down. It limits the total work of all runs of one Evaluation, not only
    // the depth.
    if (++evaluations_ > kMaxEvaluations)
        throw FormulaError("Formula too complex");
    enter();
    // Pops the nesting level on return and when the parse throws.
    struct Leave {
        Evaluation &ev;
        ~Leave() { ev.leave(); }
    } leave{*this};
    return Parser(*this, frame, expr).parse();
}

bool Evaluation::lookup(const std::string &upperName, const Frame &frame, std::string_view &text) const
{
    for (const Frame *f = &frame; f; f = f->parent) {
        // Frames are searched from the innermost one outward. Inside a frame the search runs
        // backwards, so the later of two parameters with the same name wins. The base variables
        // come last.
        for (auto it = f->params.rbegin(); it != f->params.rend(); ++it) {
            if (it->first == upperName) {
                text = it->second;
                return true;
            }
        }
    }
    const auto it = variables_.find(upperName);
    if (it == variables_.end())
        return false;
    text = it->second;
    return true;
}

double Evaluation::variable(std::string_view name, Frame &frame)
{
    std::string key = upperAscii(name);
    // Only the frame passed in is searched for a remembered value. A value remembered in a parent
    // frame is not used here.
    if (const auto it = frame.values.find(key); it != frame.values.end())
        return it->second;
    std::string_view text;
    // A definition with empty text counts as undefined, the same as a missing one.
    if (!lookup(key, frame, text) || text.empty())
        throw FormulaError("Undefined Ident:" + std::string(name));
    if (onStack(stack_, name))
        throw FormulaError("Circulation:" + std::string(name));
    double v;
    {
        StackEntry entry(stack_, std::string(name));
        // The text runs in the frame where the variable was used. This is what makes scope
        // dynamic: inside a call it sees the call's parameters.
        v = run(text, frame);
    }
    // The value is stored only on success. An error leaves nothing behind, so the next use fails
    // the same way.
    frame.values.emplace(std::move(key), v);
    return v;
}

double Evaluation::call(std::string_view name, const std::vector<double> &args, Frame &frame)
{
    std::string key = upperAscii(name);
    const auto fn = functions_.find(key);
    // User functions are searched first and so hide a built-in of the same name.
    if (fn == functions_.end()) {
        double r = 0;
        if (!callBuiltin(name, args, r))
            throw FormulaError("Invalid function:" + std::string(name));
        return r;
    }
    const std::string entry = std::string(name) + "()";
    // The "()" entry blocks any call of a function from its own body, even with other arguments.
    if (onStack(stack_, entry))
        throw FormulaError("Circulation:" + entry);
    const std::vector<std::string> params = splitParams(fn->second->params);
    if (params.size() != args.size())
        throw FormulaError("Invalid parameter:");

    Frame inner;
    inner.parent = &frame;
    key += '(';
    // The key gets every argument and a comma: f(1,2) gives "F(1,2,". The argument texts become
    // the parameter values of the new frame.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string text = formatArgument(args[i]);
        key += text;
        key += ',';
        inner.params.emplace_back(upperAscii(params[i]), std::move(text));
    }
    // The check comes before the stack push, so a remembered call is returned without a cycle
    // check or a run.
    if (const auto it = frame.calls.find(key); it != frame.calls.end())
        return it->second;
    double v;
    {
        StackEntry onStack(stack_, entry);
        // The body sees the new frame, whose parent is the caller's frame. Values remembered
        // inside it are dropped when the call returns, while the result is kept in the caller's
        // frame.
        v = run(fn->second->body, inner);
    }
    frame.calls.emplace(std::move(key), v);
    return v;
}

} // namespace formula
