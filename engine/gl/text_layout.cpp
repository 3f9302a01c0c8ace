/*
 * Turns styled runs into positioned pieces of text in three steps. The runs are first cut into
 * measured tokens, then the tokens are gathered into lines, and last each line is placed by its
 * share of the free space and its tokens are joined into pieces. Lines point at tokens and tokens
 * view the runs' strings, so both must stay alive and unmoved until the pieces, which own their
 * text, are built.
 */
#include "engine/gl/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

enum class TokenKind : int32_t { Word = 0, Space = 1, LineBreak = 2 };

// A slice of one run: `text` views that run's string without copying it, and `run` is the index by
// which its colour and weight are found again.
struct Token {
    TokenKind kind = TokenKind::Word;
    size_t run = 0;
    std::string_view text;
    float width = 0.0f;
};

// Cuts each run on its own, so a token never spans two runs. "Go  now\n" gives the word "Go", one
// space token of two blanks, the word "now" and a line break.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs, const MeasureText& measure) {
    std::vector<Token> tokens;
    for (size_t run = 0; run < runs.size(); ++run) {
        const std::string_view text = runs[run].text;
        size_t start = 0;
        while (start < text.size()) {
            const char first = text[start];
            if (first == '\n') {
                tokens.push_back({TokenKind::LineBreak, run, text.substr(start, 1), 0.0f});
                ++start;
                continue;
            }
            const bool isSpace = first == ' ';
            size_t end = start;
            // The first character always passes this test, so `end` moves beyond `start` and the
            // outer loop advances.
            while (end < text.size() && text[end] != '\n' && (text[end] == ' ') == isSpace)
                ++end;
            const std::string_view piece = text.substr(start, end - start);
            tokens.push_back(
                {isSpace ? TokenKind::Space : TokenKind::Word, run, piece, measure(piece, runs[run].isBold)});
            start = end;
        }
    }
    return tokens;
}

// `width` runs to the end of the last word; spaces after it are in `tokens` but not counted.
struct Line {
    std::vector<const Token*> tokens;
    float width = 0.0f;
};

// Breaks at line breaks, and before a word that would pass `wrapWidth` on a line that has words already.
// Spaces at the end of a line do not count towards its width; spaces that open a wrapped line are dropped.
std::vector<Line> BreakLines(const std::vector<Token>& tokens, float wrapWidth) {
    // Starting with one line keeps back() valid, and a text that ends in a line break gets an
    // empty last line.
    std::vector<Line> lines(1);
    // Width of the spaces since the last word, added to the line only once another word follows.
    float pendingSpace = 0.0f;
    bool isWrappedStart = false;
    for (const Token& token : tokens) {
        Line* line = &lines.back();
        if (token.kind == TokenKind::LineBreak) {
            lines.emplace_back();
            pendingSpace = 0.0f;
            isWrappedStart = false;
            continue;
        }
        if (token.kind == TokenKind::Space) {
            if (line->tokens.empty() && isWrappedStart)
                continue;
            line->tokens.push_back(&token);
            pendingSpace += token.width;
            continue;
        }
        // Without a word on the line there is no break, so a word wider than the limit stays where
        // it is instead of leaving an empty line above it.
        const bool hasWord = std::any_of(line->tokens.begin(), line->tokens.end(),
                                         [](const Token* t) { return t->kind == TokenKind::Word; });
        // With a limit of 100, a line at 60, a space of 10 and a word of 40 make 110, so the word
        // opens a new line of width 40.
        if (hasWord && line->width + pendingSpace + token.width > wrapWidth) {
            while (!line->tokens.empty() && line->tokens.back()->kind == TokenKind::Space)
                line->tokens.pop_back();
            // Growing the vector may move its lines, so the pointer is taken again.
            lines.emplace_back();
            line = &lines.back();
            pendingSpace = 0.0f;
        }
        line->tokens.push_back(&token);
        line->width += pendingSpace + token.width;
        pendingSpace = 0.0f;
        isWrappedStart = true;
    }
    return lines;
}

// Share of the free width that goes to the left of a line; left alignments take the default of 0.
float HorizontalShare(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return 0.5f;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float VerticalShare(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            return 0.5f;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

}  // namespace

TextBlock LayoutText(const std::vector<TextRun>& runs, glm::vec2 boxSize, TextAlignment alignment,
                     float lineHeight, const MeasureText& measure) {
    TextBlock block;
    const std::vector<Token> tokens = Tokenize(runs, measure);
    if (tokens.empty())
        return block;
    // A box without width sets no limit, so only the text's own line breaks count.
    std::vector<Line> lines =
        BreakLines(tokens, boxSize.x > 0.0f ? boxSize.x : std::numeric_limits<float>::max());
    // At a line height of 20, a box 40 high keeps two wrapped lines, while three need 60 and are
    // broken again without a width limit. The half pixel absorbs rounding.
    if (static_cast<float>(lines.size()) * lineHeight > boxSize.y + 0.5f)
        lines = BreakLines(tokens, std::numeric_limits<float>::max());

    block.lineCount = static_cast<int32_t>(lines.size());
    block.size.y = static_cast<float>(lines.size()) * lineHeight;
    for (const Line& line : lines)
        block.size.x = std::max(block.size.x, line.width);
    const float top = (boxSize.y - block.size.y) * VerticalShare(alignment);
    for (size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        // Negative for a line wider than the box: 140 in a box of 100 starts at -20 when centred
        // and at -40 when aligned right.
        float x = (boxSize.x - line.width) * HorizontalShare(alignment);
        const float y = top + static_cast<float>(index) * lineHeight;
        for (const Token* token : line.tokens) {
            const TextRun& run = runs[token->run];
            TextPiece* last = block.pieces.empty() ? nullptr : &block.pieces.back();
            // Neighbours of one style on one line are drawn as one piece.
            if (last != nullptr && last->position.y == y && last->color == run.color &&
                last->isBold == run.isBold && std::abs(last->position.x + last->width - x) < 0.01f) {
                last->text += token->text;
                last->width += token->width;
            } else {
                block.pieces.push_back(
                    {std::string(token->text), run.color, run.isBold, {x, y}, token->width});
            }
            x += token->width;
        }
    }
    // Spaces alone draw nothing.
    std::erase_if(block.pieces, [](const TextPiece& piece) {
        return piece.text.find_first_not_of(' ') == std::string::npos;
    });
    return block;
}

}  // namespace engine
