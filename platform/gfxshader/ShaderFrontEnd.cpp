#include "platform/gfxshader/ShaderFrontEnd.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace gfx
{
namespace
{

// The program as the front end reads it, and where each of its lines came from.
struct FrontEndText
{
    std::string text;
    std::vector<SourceLocation> lines; // line n of the text is lines[n - 1]
};

// Tokens joined by single spaces, the effect-only runs left out but their
// newlines kept. A line without tokens takes the place of the one before.
FrontEndText BuildText(const ShaderTokens& tokens, const std::vector<ShaderTokenRange>& effectOnly)
{
    FrontEndText out;
    SourceLocation place = tokens.empty() ? SourceLocation{} : tokens.front().where;
    bool lineStarted = false;
    size_t range = 0;
    for (const ShaderToken& token : tokens)
    {
        while (range < effectOnly.size() && &token > effectOnly[range].last)
            ++range;
        if (token.kind == ShaderTokenKind::Newline)
        {
            out.text += '\n';
            out.lines.push_back(place);
            lineStarted = false;
            continue;
        }
        if (range < effectOnly.size() && &token >= effectOnly[range].first) continue;
        if (!lineStarted) place = token.where;
        lineStarted = true;
        out.text += ' ';
        out.text += token.text;
    }
    out.lines.push_back(place);
    return out;
}

// glslang parses by recursive descent: nesting deep enough runs it out of
// stack, and long chains of nested statements take it quadratic time.
constexpr int32_t kMaxNesting = 512;

bool IsControlWord(const ShaderToken& token)
{
    return token.IsIdentifier("if") || token.IsIdentifier("else") || token.IsIdentifier("for") ||
           token.IsIdentifier("while") || token.IsIdentifier("do") || token.IsIdentifier("switch");
}

// The first token at which the parse could nest deeper than kMaxNesting, or
// null: open blocks and brackets, the else-if chain of every open block, and
// the operators and control words of the statement so far each count one.
const ShaderToken* FirstTooDeep(const ShaderTokens& tokens)
{
    std::vector<int32_t> chains{0}; // per open block: the length of its else-if chain
    int32_t chained = 0;            // the chains added up
    int32_t brackets = 0;
    int32_t statement = 0;
    bool statementStart = true;
    for (const ShaderToken& token : tokens)
    {
        if (token.kind == ShaderTokenKind::Newline || token.kind == ShaderTokenKind::Pragma) continue;
        if (statementStart)
        {
            // An else goes on the chain of the branch before it; anything else ends it.
            int32_t& chain = chains.back();
            chained -= chain;
            chain = token.IsIdentifier("else") ? chain + 1 : 0;
            chained += chain;
        }
        statementStart = false;
        if (token.Is("{"))
        {
            chains.push_back(0);
            statement = 0;
            statementStart = true;
        }
        else if (token.Is("}") || token.Is(";"))
        {
            if (token.Is("}") && chains.size() > 1)
            {
                chained -= chains.back();
                chains.pop_back();
            }
            statement = 0;
            statementStart = true;
        }
        else if (token.Is(")") || token.Is("]"))
            brackets = std::max(brackets - 1, 0);
        else if (token.Is("(") || token.Is("["))
        {
            ++brackets;
            ++statement;
        }
        else if (token.kind == ShaderTokenKind::Punct || IsControlWord(token))
            ++statement;
        if (int64_t(chains.size()) + chained + brackets + statement > kMaxNesting) return &token;
    }
    return nullptr;
}

void StartFrontEnd()
{
    static std::once_flag started;
    std::call_once(started, [] { glslang::InitializeProcess(); });
}

// "ERROR: 0:12: 'x' :  text" gives line 12 and "'x' : text".
bool ReadErrorLine(std::string_view line, uint32_t& number, std::string& message)
{
    constexpr std::string_view kPrefix = "ERROR: ";
    if (!line.starts_with(kPrefix)) return false;
    line.remove_prefix(kPrefix.size());
    const size_t colon = line.find(':');
    const size_t second = colon == std::string_view::npos ? colon : line.find(':', colon + 1);
    if (second == std::string_view::npos || second == colon + 1) return false;
    number = 0;
    for (char c : line.substr(colon + 1, second - colon - 1))
    {
        if (c < '0' || c > '9' || number > 100000000) return false;
        number = number * 10 + uint32_t(c - '0');
    }
    message.clear();
    for (char c : line.substr(second + 1))
        if (c != ' ' || (!message.empty() && message.back() != ' ')) message += c;
    while (!message.empty() && message.back() == ' ')
        message.pop_back();
    return true;
}

} // namespace

bool ParseShaderProgram(const ShaderTokens& tokens, const ShaderDeclarations& declarations, ShaderStage stage,
                        std::string_view entryPoint, ShaderDiagnostics& diagnostics)
{
    if (const ShaderToken* deep = FirstTooDeep(tokens))
    {
        diagnostics.Error(deep->where,
                          "the program nests more than " + std::to_string(kMaxNesting) + " deep");
        return false;
    }
    StartFrontEnd();
    const FrontEndText program = BuildText(tokens, declarations.effectOnly);
    const EShLanguage language = stage == ShaderStage::Vertex ? EShLangVertex : EShLangFragment;
    glslang::TShader shader(language);
    const char* text = program.text.c_str();
    shader.setStrings(&text, 1);
    const std::string entry(entryPoint);
    shader.setEntryPoint(entry.c_str());
    // Checking only: no client and no code to generate.
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientNone, 0);
    shader.setEnvClient(glslang::EShClientNone, glslang::EShTargetClientVersion(0));
    shader.setEnvTarget(glslang::EShTargetNone, glslang::EShTargetLanguageVersion(0));
    // Shader model 1 to 3 programs: samplers and semantics as they knew them.
    const auto messages = EShMessages(EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgSuppressWarnings);
    if (shader.parse(GetDefaultResources(), 100, false, messages)) return true;

    bool reported = false;
    const std::string_view log = shader.getInfoLog();
    for (size_t start = 0; start < log.size();)
    {
        size_t end = log.find('\n', start);
        if (end == std::string_view::npos) end = log.size();
        uint32_t line = 0;
        std::string message;
        if (ReadErrorLine(log.substr(start, end - start), line, message))
        {
            const size_t index = std::min<size_t>(std::max<uint32_t>(line, 1), program.lines.size()) - 1;
            diagnostics.Error(program.lines[index], message);
            reported = true;
        }
        start = end + 1;
    }
    if (!reported) diagnostics.Error("the program is not valid HLSL");
    return false;
}

} // namespace gfx
