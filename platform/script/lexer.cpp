/*
 * Turns script text into a flat list of tokens in one pass from left to right, skipping blanks and
 * comments while counting lines for error messages. Words get a lower-case key beside their
 * original text, which makes the language case-insensitive, and number and text literals are
 * converted to values here. A final extra token marks the end, so the parser has something to look
 * at after the last real one.
 */
#include "platform/script/script_p.h"

namespace vd::script::detail {

namespace {

bool identStart(QChar c) {
  return c.isLetter() || c == u'_';
}
bool identPart(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

}  // namespace

std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  int line = 1;
  qsizetype i = 0;
  const qsizetype n = s.size();
  // Looking past the end yields a null character, so lookahead needs no bounds check of its own.
  auto at = [&](qsizetype k) { return k < n ? s[k] : QChar(); };
  while (i < n) {
    const QChar c = s[i];
    if (c == u'\n') {
      ++line;
      ++i;
      continue;
    }
    if (c.isSpace()) {
      ++i;
      continue;
    }
    // Comments.
    if (c == u'/' && at(i + 1) == u'/') {
      while (i < n && s[i] != u'\n') ++i;
      continue;
    }
    // The two comment styles do not close each other and do not nest: the first matching closer
    // ends the comment. An unfinished one is reported at the line where it opened.
    if (c == u'{' || (c == u'(' && at(i + 1) == u'*')) {
      const int inicio = line;
      const bool chave = c == u'{';
      i += chave ? 1 : 2;
      while (true) {
        if (i >= n) throw ScriptError(inicio, QStringLiteral("Comentário não terminado"));
        if (s[i] == u'\n') ++line;
        if (chave && s[i] == u'}') {
          ++i;
          break;
        }
        if (!chave && s[i] == u'*' && at(i + 1) == u')') {
          i += 2;
          break;
        }
        ++i;
      }
      continue;
    }
    Token t;
    t.line = line;
    if (identStart(c)) {
      const qsizetype b = i;
      while (i < n && identPart(s[i])) ++i;
      t.kind = Token::Kind::Ident;
      t.text = s.mid(b, i - b);
      t.key = t.text.toLower();
    } else if (c.isDigit()) {
      const qsizetype b = i;
      while (i < n && s[i].isDigit()) ++i;
      bool real = false;
      // A digit must follow the point, so the range 1..5 reads as 1, then .., then 5 instead of
      // starting a fraction.
      if (at(i) == u'.' && at(i + 1).isDigit()) {
        real = true;
        ++i;
        while (i < n && s[i].isDigit()) ++i;
      }
      if ((at(i) == u'e' || at(i) == u'E') &&
          (at(i + 1).isDigit() || ((at(i + 1) == u'+' || at(i + 1) == u'-') && at(i + 2).isDigit()))) {
        real = true;
        // Skips the e and either the sign or the first digit; the test above ensured that a digit
        // is present.
        i += 2;
        while (i < n && s[i].isDigit()) ++i;
      }
      t.text = s.mid(b, i - b);
      bool ok = false;
      if (real) {
        t.kind = Token::Kind::Float;
        t.value = t.text.toDouble(&ok);
      } else {
        t.kind = Token::Kind::Int;
        t.value = t.text.toLongLong(&ok);
      }
      if (!ok) throw ScriptError(line, QStringLiteral("Número inválido: ") + t.text);
    } else if (c == u'\'' || c == u'#') {
      // A text literal: quoted runs and #code characters written next to each other.
      QString v;
      // 'a'#13#10'b' becomes one text of four characters.
      while (i < n && (s[i] == u'\'' || s[i] == u'#')) {
        if (s[i] == u'#') {
          ++i;
          const qsizetype b = i;
          while (i < n && s[i].isDigit()) ++i;
          bool ok = false;
          const int code = s.mid(b, i - b).toInt(&ok);
          if (!ok || code > 255) throw ScriptError(line, QStringLiteral("Código de caractere inválido"));
          v += QChar(code);
          continue;
        }
        ++i;
        while (true) {
          if (i >= n || s[i] == u'\n') throw ScriptError(line, QStringLiteral("Texto não terminado"));
          if (s[i] == u'\'') {
            // A doubled quote stands for one quote, so 'It''s' gives It's.
            if (at(i + 1) == u'\'') {
              v += u'\'';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          v += s[i++];
        }
      }
      t.kind = Token::Kind::Str;
      t.value = v;
      t.text = v;
    } else {
      static const QString duplos[] = {QStringLiteral(":="), QStringLiteral("<>"), QStringLiteral("<="),
                                       QStringLiteral(">="), QStringLiteral("..")};
      t.kind = Token::Kind::Sym;
      // Pairs are tried before single characters; otherwise := would split into a colon and an
      // equals sign.
      for (const QString& d : duplos)
        if (s.mid(i, 2) == d) t.text = d;
      if (t.text.isEmpty()) {
        if (!QStringLiteral("+-*/=<>()[],;:.").contains(c))
          throw ScriptError(line, QStringLiteral("Caractere inválido: ") + c);
        t.text = c;
      }
      i += t.text.size();
      t.key = t.text;
    }
    out.push_back(std::move(t));
  }
  // Carries the last line, so errors about a missing ending point there.
  Token fim;
  fim.line = line;
  out.push_back(fim);
  return out;
}

}  // namespace vd::script::detail
