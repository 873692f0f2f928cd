/*
 * Translates tagged receipt text into the byte commands of a printer model and sends them.
 * Traduzir walks the text once, encoding plain text as cp1252 and replacing known tags with
 * entries of the model's command table, while it tracks the font, the alignment and the QR level.
 * Ativar must be called before Imprimir, which joins and empties the Buffer and passes the bytes
 * to Enviar or, without it, to the port. The pos helpers lay text out in fixed columns and count
 * each character as one, so tags are to be added after them.
 */
#include "nfe/document/danfe/posprinter.h"

#include <cmath>

#include "platform/core/cp1252.h"
#include "platform/devices/printerchannel.h"
#include "platform/report/barcode.h"
#include "platform/report/expression.h"

namespace vd::nfe {

namespace {

QByteArray b(std::initializer_list<int> bytes) {
  QByteArray out;
  for (int x : bytes) out.append(char(x));
  return out;
}

// The command set of one printer model.
struct Comandos {
  // fonteNormal does more than end the condensed font: in each table it also switches off bold and
  // double width, so "</fn>" clears all three.
  QByteArray iniciar, negritoLiga, negritoDesliga, expandidoLiga, expandidoDesliga, condensadoLiga, fonteNormal,
      alinhaEsquerda, alinhaCentro, corte, logo;
  // Normal columns divided by condensed columns on the same paper, for example 48 / 64 = 0.75.
  double razaoCondensada;
  std::function<QByteArray(int)> avanco;
  std::function<QByteArray(const QByteArray&, int)> qrcode;
  // A Code 128 of the text, the paper `pontos` dots wide.
  std::function<QByteArray(const QString&, int)> codigo128;
};

// Low byte first, as the commands expect: 300 becomes 0x2C 0x01.
QByteArray tamanho16(qsizetype n) {
  return b({int(n & 0xFF), int((n >> 8) & 0xFF)});
}

constexpr int kAlturaCodigo = 48;     // dots: 6 mm at 203 dpi
constexpr int kPontosPorColuna = 12;  // dots of a normal-font column (48 columns on 576 dots)

// Accepts ASCII digits only, not those of other scripts. It is also true for an empty text, so
// callers test for that themselves.
bool soDigitos(const QString& s) {
  return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// GS k 73: the printer draws the code. An even run of digits goes in set C, two digits a byte; any
// other text in set B.
QByteArray codigo128Nativo(const QString& dados, int) {
  QByteArray d;
  if (!dados.isEmpty() && dados.size() % 2 == 0 && soDigitos(dados)) {
    d = "{C";
    // Each pair becomes the byte of its value: "3512" gives 35 and 12. A 44-digit key thus takes
    // 22 bytes after the set mark.
    for (qsizetype i = 0; i < dados.size(); i += 2) d.append(char(dados.mid(i, 2).toInt()));
  } else {
    if (!std::all_of(dados.begin(), dados.end(), [](QChar c) { return c >= u' ' && c <= u'~'; }))
      throw EPosPrinter(u"Código de barras com caractere inválido: "_qs + dados);
    d = "{B" + dados.toLatin1();
  }
  // The length is sent as a single byte and includes the two characters of the set mark.
  if (d.size() > 255) throw EPosPrinter(u"Código de barras longo demais: "_qs + dados);
  // Height, module width 2, no human-readable line (the key is printed as text), then the code.
  return b({0x1D, 0x68, kAlturaCodigo, 0x1D, 0x77, 2, 0x1D, 0x48, 0, 0x1D, 0x6B, 73, int(d.size())}) + d;
}

// GS v 0: the code drawn by us as a raster image, centred on the paper; modules two dots wide when
// the code fits so, else one. The margins of the paper stand for the quiet zones.
QByteArray codigo128Raster(const QString& dados, int pontos) {
  // Light modules at both ends are stripped next, so that the width and the centring below count
  // from the first bar to the last.
  std::vector<bool> barras = vd::report::encodeBarcode(vd::report::BarcodeType::Code128, dados).bars;
  while (!barras.empty() && !barras.front()) barras.erase(barras.begin());
  while (!barras.empty() && !barras.back()) barras.pop_back();
  // With 277 modules on 576 dots, 554 fit, so each is two dots wide and the margin is 11. With 300
  // the double width would need 600, so they are one dot wide and the margin is 138.
  const int modulo = int(barras.size()) * 2 <= pontos ? 2 : 1;
  const int margem = std::max(0, (pontos - int(barras.size()) * modulo) / 2);
  // Rows as wide as the paper, so that no alignment of the printer moves the code off its centre.
  const int largura = (std::max(pontos, margem + int(barras.size()) * modulo) + 7) / 8;  // bytes per row
  QByteArray linha(largura, 0);
  for (size_t k = 0; k < barras.size(); ++k) {
    if (!barras[k]) continue;
    for (int m = 0; m < modulo; ++m) {
      const int x = margem + int(k) * modulo + m;
      // The leftmost dot is the highest bit of its byte: x = 11 sets 0x10 in byte 1.
      linha[x / 8] = char(linha[x / 8] | (0x80 >> (x % 8)));
    }
  }
  // The width is given in bytes and the height in dots.
  QByteArray r = b({0x1D, 0x76, 0x30, 0}) + tamanho16(largura) + tamanho16(kAlturaCodigo);
  // The bars are vertical, so the same row is simply repeated.
  for (int y = 0; y < kAlturaCodigo; ++y) r += linha;
  return r;
}

// The tables are built on first use and returned by reference. Their values are matched to the
// fields of Comandos by position, so a new field has to be added at the same place in all three.
const Comandos& comandos(TPosPrinterModelo m) {
  static const Comandos epson{
      b({0x1B, 0x40}),
      b({0x1B, 0x45, 1}),
      b({0x1B, 0x45, 0}),
      b({0x1D, 0x21, 0x10}),
      b({0x1D, 0x21, 0}),
      b({0x1B, 0x21, 1}),
      b({0x1B, 0x21, 0, 0x1B, 0x45, 0, 0x1D, 0x21, 0}),
      b({0x1B, 0x61, 0}),
      b({0x1B, 0x61, 1}),
      b({0x1D, 0x56, 0x41, 0}),
      b({0x1C, 0x70, 1, 0}),
      48.0 / 64.0,
      [](int n) {
        return b({0x1B, 0x64, n});
      },
      [](const QByteArray& d, int nivel) {
        QByteArray q;
        // The order counts: model, size and error level are set first, then the data is stored,
        // and the last command prints what is stored.
        q += b({0x1D, 0x28, 0x6B, 4, 0, 0x31, 0x41, 0x32, 0});                             // model 2
        q += b({0x1D, 0x28, 0x6B, 3, 0, 0x31, 0x43, 4});                                   // module size
        q += b({0x1D, 0x28, 0x6B, 3, 0, 0x31, 0x45, 0x30 + nivel});                        // error correction
        // The length covers the three bytes before the data as well: 100 bytes of data are
        // announced as 103.
        q += b({0x1D, 0x28, 0x6B}) + tamanho16(d.size() + 3) + b({0x31, 0x50, 0x30}) + d;  // store
        q += b({0x1D, 0x28, 0x6B, 3, 0, 0x31, 0x51, 0x30});                                // print
        return q;
      },
      codigo128Nativo};
  // The logo command is empty here, so "</logo>" adds no bytes. The same holds for the next table.
  static const Comandos bematech{b({0x1B, 0x40}),
                                 b({0x1B, 0x45}),
                                 b({0x1B, 0x46}),
                                 b({0x1B, 0x57, 1}),
                                 b({0x1B, 0x57, 0}),
                                 b({0x0F}),
                                 b({0x12, 0x1B, 0x46, 0x1B, 0x57, 0}),
                                 b({0x1B, 0x61, 0}),
                                 b({0x1B, 0x61, 1}),
                                 b({0x1B, 0x77}),
                                 QByteArray(),
                                 48.0 / 64.0,
                                 [](int n) { return QByteArray(n, '\n'); },
                                 [](const QByteArray& d, int nivel) {
                                   // GS k Q: error level, module size, version (auto), encoding, data length, data.
                                   return b({0x1D, 0x6B, 0x51, nivel, 4, 0, 1}) + tamanho16(d.size()) + d;
                                 },
                                 codigo128Raster};
  static const Comandos daruma{b({0x1B, 0x40}),
                               b({0x1B, 0x45}),
                               b({0x1B, 0x46}),
                               b({0x1B, 0x57, 1}),
                               b({0x1B, 0x57, 0}),
                               b({0x0F}),
                               b({0x12, 0x1B, 0x46, 0x1B, 0x57, 0}),
                               b({0x1B, 0x6A, 0}),
                               b({0x1B, 0x6A, 1}),
                               b({0x1B, 0x6D}),
                               QByteArray(),
                               48.0 / 57.0,
                               [](int n) { return QByteArray(n, '\n'); },
                               [](const QByteArray& d, int nivel) {
                                 // This model takes the error level as a letter. The mask keeps
                                 // the index within the four entries.
                                 static const char niveis[] = {'L', 'M', 'Q', 'H'};
                                 // ESC 0x81: length (data plus the two parameters), module width, error level, data.
                                 return b({0x1B, 0x81}) + tamanho16(d.size() + 2) + b({4, niveis[nivel & 3]}) + d;
                               },
                               codigo128Raster};
  switch (m) {
    case ppBematech:
      return bematech;
    case ppDaruma:
      return daruma;
    case ppEpson:
    case ppElgin:
      break;
  }
  return epson;
}

QByteArray alinhaDireita(TPosPrinterModelo m) {
  return m == ppDaruma ? b({0x1B, 0x6A, 2}) : b({0x1B, 0x61, 2});
}

// A cut that leaves the paper held by a point.
QByteArray corteParcial(TPosPrinterModelo m) {
  return m == ppBematech || m == ppDaruma ? b({0x1B, 0x6D}) : b({0x1D, 0x56, 0x42, 0});
}

}  // namespace

int TOrbePosPrinter::ColunasFonteCondensada() const {
  // 48 normal columns give 64 at a ratio of 48/64 and 57 at 48/57. Rounding matters because the
  // division may land just under the whole number, which a plain cast would cut to 56.
  return int(std::lround(ColunasFonteNormal / comandos(Modelo).razaoCondensada));
}

// Opens nothing: it only checks that there is somewhere to send to and sets the flag that Imprimir
// asks for.
void TOrbePosPrinter::Ativar() {
  if (Porta.trimmed().isEmpty() && !Enviar) throw EPosPrinter(QStringLiteral("Porta da impressora não informada"));
  ativo_ = true;
}

QByteArray TOrbePosPrinter::Traduzir(const QString& texto) const {
  const Comandos& c = comandos(Modelo);
  // The reset comes first so that fonts or alignment left by an earlier job do not carry over.
  QByteArray out = c.iniciar;
  int nivel = ErrorLevelQRCode;
  // Mirrors the font the printer is in, because the ruled lines are built as that many characters:
  // on 48-column paper, 64 when condensed and 48 otherwise.
  bool condensado = false;
  // Tells the two uses of "</ce>" apart. After an opening alignment tag it ends it and returns to
  // the left, as in "<ce>A</ce>"; on its own it switches centring on, as in "</ce>A". The test for
  // the first use must therefore stay ahead of the second.
  bool alinhamentoAberto = false;
  qsizetype i = 0;
  // Takes the text up to the closing tag untranslated and moves i past it. Without a closing tag
  // it takes all the rest.
  auto conteudoAte = [&](const QString& fim) {
    const qsizetype f = texto.indexOf(fim, i);
    const QString s = f < 0 ? texto.mid(i) : texto.mid(i, f - i);
    i = f < 0 ? texto.size() : f + fim.size();
    return s;
  };
  while (i < texto.size()) {
    if (texto[i] != u'<') {
      qsizetype f = texto.indexOf(u'<', i);
      if (f < 0) f = texto.size();
      out += cp1252::encode(QStringView(texto).mid(i, f - i));
      i = f;
      continue;
    }
    const qsizetype f = texto.indexOf(u'>', i);
    // A "<" with no ">" after it starts no tag, so the remainder is printed as text.
    if (f < 0) {
      out += cp1252::encode(QStringView(texto).mid(i));
      break;
    }
    // Tags are read whatever their case ("<N>" and "<n>" are one tag).
    const QString original = texto.mid(i, f - i + 1);
    const QString tag = original.toLower();
    i = f + 1;
    if (tag == u"<ce>"_qs || tag == u"<ae>"_qs || tag == u"<ad>"_qs) {
      // An enclosing alignment: its closing tag brings the text back to the left.
      alinhamentoAberto = true;
      out += tag == u"<ce>"_qs ? c.alinhaCentro : tag == u"<ae>"_qs ? c.alinhaEsquerda : alinhaDireita(Modelo);
    } else if (tag == u"</ad>"_qs || (tag == u"</ce>"_qs && alinhamentoAberto)) {
      alinhamentoAberto = false;
      out += c.alinhaEsquerda;
    } else if (tag == u"</linha_dupla>"_qs)
      out += QByteArray(condensado ? ColunasFonteCondensada() : ColunasFonteNormal, '=');
    else if (tag == u"</corte_parcial>"_qs)
      out += c.avanco(LinhasEntreCupons) + corteParcial(Modelo);
    else if (tag == u"<n>"_qs)
      out += c.negritoLiga;
    else if (tag == u"</n>"_qs)
      out += c.negritoDesliga;
    else if (tag == u"<e>"_qs)
      out += c.expandidoLiga;
    else if (tag == u"</e>"_qs)
      out += c.expandidoDesliga;
    else if (tag == u"<c>"_qs) {
      out += c.condensadoLiga;
      condensado = true;
    } else if (tag == u"</fn>"_qs) {
      out += c.fonteNormal;
      condensado = false;
    } else if (tag == u"</ae>"_qs) {
      alinhamentoAberto = false;
      out += c.alinhaEsquerda;
    } else if (tag == u"</ce>"_qs)
      out += c.alinhaCentro;
    else if (tag == u"</zera>"_qs) {
      out += c.fonteNormal + c.alinhaEsquerda;
      condensado = false;
    } else if (tag == u"</logo>"_qs)
      out += c.logo;
    else if (tag == u"</linha_simples>"_qs)
      out += QByteArray(condensado ? ColunasFonteCondensada() : ColunasFonteNormal, '-');
    else if (tag == u"</corte_total>"_qs)
      out += c.avanco(LinhasEntreCupons) + c.corte;
    else if (tag == u"</pular_linhas>"_qs)
      out += c.avanco(LinhasEntreCupons);
    else if (tag == u"<qrcode>"_qs)
      out += c.qrcode(conteudoAte(u"</qrcode>"_qs).toUtf8(), nivel);
    else if (tag == u"<code128>"_qs) {
      const QString dados = conteudoAte(u"</code128>"_qs).trimmed();
      try {
        // The paper width in dots, 48 columns giving 576. Only the raster version uses it.
        out += c.codigo128(dados, ColunasFonteNormal * kPontosPorColuna);
      } catch (const vd::report::ReportError& e) {
        throw EPosPrinter(e.message());
      }
    } else if (tag == u"<qrcode_error>"_qs)
      nivel = std::clamp(conteudoAte(u"</qrcode_error>"_qs).trimmed().toInt(), 0, 3);
    else
      out += cp1252::encode(original);  // not a tag of ours: printed as text
  }
  return out;
}

void TOrbePosPrinter::Imprimir(int copias) {
  if (!ativo_) throw EPosPrinter(QStringLiteral("Impressora não está ativa"));
  // Translated before the Buffer is cleared, so an invalid bar code throws with the lines still
  // there. Once past this, a failed send does lose them.
  const QByteArray bytes = Traduzir(Buffer.join(u"\r\n"_qs));
  Buffer.clear();
  if (Enviar) {
    for (int k = 0; k < std::max(1, copias); ++k) Enviar(bytes);
    return;
  }
  try {
    auto canal = vd::devices::openPrinterPort(Porta);
    // All copies go through one opening of the port, with at least one written even when copias is
    // zero.
    for (int k = 0; k < std::max(1, copias); ++k) canal->write(bytes);
    canal->close();
  } catch (const vd::devices::PrinterError& e) {
    throw EPosPrinter(QString::fromUtf8(e.what()));
  }
}

namespace pos {

// The last argument cuts text longer than the width, so the result has exactly that many
// characters: "ABCDE" at 3 gives "ABC". PadLeft cuts the same end.
QString PadRight(const QString& texto, int largura) {
  return texto.leftJustified(largura, u' ', true);
}

QString PadLeft(const QString& texto, int largura) {
  return texto.rightJustified(largura, u' ', true);
}

QString Justificar(const QString& texto, int largura) {
  const QStringList partes = texto.split(u'|');
  // Text without a bar is padded or cut to the width. Text with bars is not cut: it keeps at least
  // one blank a gap and may run past the width.
  if (partes.size() == 1) return PadRight(texto, largura);
  qsizetype total = 0;
  for (const QString& p : partes) total += p.size();
  const qsizetype lacunas = partes.size() - 1;
  qsizetype livres = std::max<qsizetype>(largura - total, lacunas);
  QString out = partes[0];
  for (qsizetype k = 1; k < partes.size(); ++k) {
    // Shares the blanks left among the gaps left, so the remainder goes to the later ones: 10
    // blanks in 3 gaps give 3, 3 and 4.
    const qsizetype n = livres / (lacunas - k + 1);
    livres -= n;
    out += QString(n, u' ') + partes[k];
  }
  return out;
}

QStringList Quebrar(const QString& texto, int largura) {
  QStringList linhas;
  QString resto = texto;
  while (resto.size() > largura) {
    // The search starts one position past the last column, so a word that just fills the line
    // stays whole: "ABCDE FG" at 5 gives "ABCDE" and "FG".
    qsizetype corte = resto.lastIndexOf(u' ', largura);
    // A word longer than the line is cut at the width. This also makes each pass shorten the text,
    // without which the loop would not end.
    if (corte <= 0) corte = largura;
    linhas << resto.left(corte).trimmed();
    resto = resto.mid(corte).trimmed();
  }
  // Empty text still gives one empty line, so callers get at least one entry.
  if (!resto.isEmpty() || linhas.isEmpty()) linhas << resto;
  return linhas;
}

}  // namespace pos
}  // namespace vd::nfe
