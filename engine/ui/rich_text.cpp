/*
 * Splits marked-up text into runs of one colour and boldness. Tokenize cuts the markup into text
 * and tag tokens, MatchTags pairs closing tags with opening ones, and ParseRichText walks the
 * tokens while tracking the tags in effect. Unknown or unpaired tags stay in the output as
 * written. Tokens only view the caller's markup, while the runs hold copies of their text.
 */
#include "engine/ui/rich_text.h"

#include "engine/core/hex_color.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace engine {
namespace {

enum class TokenKind : int32_t { Text = 0, OpenBold = 1, CloseBold = 2, OpenColor = 3, CloseColor = 4 };

struct Token {
    TokenKind kind = TokenKind::Text;
    std::string_view source;  // the characters as written
    glm::vec4 color{1.0f};
    bool isMatched = false;
    size_t partner = 0;  // for a matched closing tag: its opening tag's index
};

// The tag spelled by `tag` (angle brackets included), or a text token when it is no tag we know.
Token ClassifyTag(std::string_view tag) {
    Token token;
    token.source = tag;
    // Tokenize passes at least the two brackets, so the subtraction cannot wrap; an empty pair
    // gives an empty inner part and stays text.
    const std::string_view inner = tag.substr(1, tag.size() - 2);
    if (inner == "b") {
        token.kind = TokenKind::OpenBold;
    } else if (inner == "/b") {
        token.kind = TokenKind::CloseBold;
    } else if (inner == "/color") {
        token.kind = TokenKind::CloseColor;
    } else if (inner.starts_with("color=#")) {
        // The 7 skips "color=#", so only the digits reach ParseHexColor. When it returns no colour
        // the kind stays Text and the tag is shown literally.
        if (auto color = ParseHexColor(inner.substr(7))) {
            token.kind = TokenKind::OpenColor;
            token.color = *color;
        }
    }
    return token;
}

std::vector<Token> Tokenize(std::string_view markup) {
    std::vector<Token> tokens;
    size_t textStart = 0;
    size_t i = 0;
    auto flushText = [&](size_t end) {
        if (end > textStart)
            tokens.push_back({TokenKind::Text, markup.substr(textStart, end - textStart)});
    };
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        // A tag runs to the next '>', but a second '<' first means this one was plain text.
        size_t close = i + 1;
        while (close < markup.size() && markup[close] != '>' && markup[close] != '<')
            ++close;
        if (close >= markup.size() || markup[close] != '>') {
            // Steps over this one bracket only, so a second '<' that stopped the scan still gets
            // its own try as the start of a tag.
            ++i;
            continue;
        }
        Token tag = ClassifyTag(markup.substr(i, close - i + 1));
        // An unknown tag leaves textStart alone and so becomes part of the surrounding text token.
        if (tag.kind != TokenKind::Text) {
            flushText(i);
            tokens.push_back(tag);
            textStart = close + 1;
        }
        i = close + 1;
    }
    flushText(markup.size());
    return tokens;
}

TokenKind OpeningOf(TokenKind closing) {
    return closing == TokenKind::CloseBold ? TokenKind::OpenBold : TokenKind::OpenColor;
}

// Pairs each closing tag with the nearest open one of its kind, looking past tags of the other
// kind. Overlaps therefore work: bold, colour, end bold, end colour matches both pairs. Whatever
// is still open at the end stays unmatched.
void MatchTags(std::vector<Token>& tokens) {
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (token.kind == TokenKind::OpenBold || token.kind == TokenKind::OpenColor) {
            open.push_back(i);
        } else if (token.kind == TokenKind::CloseBold || token.kind == TokenKind::CloseColor) {
            const TokenKind wanted = OpeningOf(token.kind);
            for (size_t k = open.size(); k-- > 0;) {
                if (tokens[open[k]].kind == wanted) {
                    token.isMatched = true;
                    token.partner = open[k];
                    tokens[open[k]].isMatched = true;
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                    break;
                }
            }
        }
    }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view markup, glm::vec4 baseColor, bool isBaseBold) {
    std::vector<Token> tokens = Tokenize(markup);
    MatchTags(tokens);

    std::vector<TextRun> runs;
    std::vector<size_t> active;  // matched opening tags in effect, outermost first
    auto currentStyle = [&]() {
        TextRun style;
        style.color = baseColor;
        style.isBold = isBaseBold;
        for (size_t index : active) {
            const Token& tag = tokens[index];
            if (tag.kind == TokenKind::OpenBold)
                style.isBold = true;
            if (tag.kind == TokenKind::OpenColor) {
                // The innermost colour replaces outer ones, but its alpha is scaled by the base
                // alpha: 0.5 in the tag over a base of 0.5 gives 0.25.
                style.color = {tag.color.x, tag.color.y, tag.color.z, tag.color.w * baseColor.w};
            }
        }
        return style;
    };
    auto append = [&](std::string_view text) {
        if (text.empty())
            return;
        TextRun style = currentStyle();
        // Joins neighbours of equal style, so an unmatched tag or an empty pair of tags in the
        // middle of a text does not split its run.
        if (!runs.empty() && runs.back().color == style.color && runs.back().isBold == style.isBold) {
            runs.back().text.append(text);
            return;
        }
        style.text.assign(text);
        runs.push_back(std::move(style));
    };

    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == TokenKind::Text || !token.isMatched) {
            append(token.source);
        } else if (token.kind == TokenKind::OpenBold || token.kind == TokenKind::OpenColor) {
            active.push_back(i);
        } else {
            // Removes the partner by its token index, not the last entry, because with overlapping
            // tags the one being closed may not be the latest opened.
            std::erase(active, token.partner);
        }
    }
    return runs;
}

std::string VisibleText(const std::vector<TextRun>& runs) {
    std::string text;
    for (const TextRun& run : runs)
        text += run.text;
    return text;
}

}  // namespace engine
