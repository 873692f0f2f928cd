/*
 * Cuts groups out of fiscal-document XML by searching for tag texts and turns the fields of the
 * group cut out last into typed values. setArquivo puts the whole text at level 0; ExtrairGrupo
 * searches the text held one level up, stores what it finds at its own level and makes it the
 * current group. Field and attribute readers look only in that current group, so a caller extracts
 * first and reads next. Generations tell whether a saved cursor still belongs to the same parent
 * text.
 */
#include "nfe/document/xml/leitor.h"

#include <QFile>
#include <QRegularExpression>
#include <QVarLengthArray>

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/entradadocumento.h"

namespace vd::nfe {

QString MaiusculaAscii(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}

// The new generation outdates the level 1 cursor taken on the earlier text, so a search for
// repeated groups starts over.
void TLeitor::setArquivo(const QString& texto) {
  arquivo_ = texto;
  niveis_[0] = texto;
  geracao_[0] = ++contador_;
}

// The upper-case copy has the same length as the group, so a position found in one can be used in
// the other.
void TLeitor::setGrupo(const QString& texto) {
  grupo_ = texto;
  grupoMaiusculo_ = MaiusculaAscii(texto);
  marcas_ = {};  // a later group may take this one's memory
}

// Any mix of line ends comes out as CR LF, with one after the last line; an empty file stays
// empty. The size is checked before the read, so an oversized file is refused without being
// loaded.
bool TLeitor::CarregarArquivo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly))
    throw EConvertError(QStringLiteral("Não foi possível abrir o arquivo %1").arg(caminho));
  if (f.size() > kTamanhoMaximoArquivoNFe)
    throw EConvertError(QStringLiteral("Arquivo %1 de %2 bytes excede o limite de %3 bytes de um documento")
                            .arg(caminho)
                            .arg(f.size())
                            .arg(kTamanhoMaximoArquivoNFe));
  QString texto = QString::fromUtf8(f.readAll());
  static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
  QStringList linhas = texto.split(quebra);
  // A text ending in a line break splits into a last empty piece, which would otherwise double the
  // final CR LF.
  if (!linhas.isEmpty() && linhas.back().isEmpty()) linhas.removeLast();
  QString r = linhas.join(QStringLiteral("\r\n"));
  if (!linhas.isEmpty()) r += QStringLiteral("\r\n");
  setArquivo(r);
  return true;
}

namespace {
// A tag text ("<TAG>", "</fim"...) built on the stack: the reader builds several for every field it looks for.
using Marca = QVarLengthArray<char16_t, 64>;

Marca marca(QStringView antes, QStringView nome, bool maiuscula, QStringView depois) {
  Marca m;
  m.append(antes.utf16(), antes.size());
  for (QChar c : nome) {
    char16_t u = c.unicode();
    if (maiuscula && u >= u'a' && u <= u'z') u = char16_t(u - 32);
    m.append(u);
  }
  m.append(depois.utf16(), depois.size());
  return m;
}

// The view points into m and is valid only while that Marca lives; a temporary one lasts to the
// end of the full expression, enough for a call that takes the view as argument.
QStringView vista(const Marca& m) {
  return QStringView(m.data(), m.size());
}

// Position of the closing tag "</fim>" (or, only when there is none, the first "</fim:"), and its length to
// the '>' inclusive. One pass over the text either way.
int acharFechamento(const QString& texto, const QString& fim, int de, int& tamanho) {
  const Marca prefixo = marca(u"</", fim, false, {});
  const QStringView t(texto);
  qsizetype comPrefixo = -1;
  for (qsizetype p = t.indexOf(vista(prefixo), de); p >= 0; p = t.indexOf(vista(prefixo), p + 1)) {
    // The character after the prefix decides: with fim "ret" the prefix also fits the closing of
    // retNFe, which is passed over because 'N' is neither '>' nor ':'.
    const qsizetype q = p + prefixo.size();
    if (q >= t.size()) break;
    if (t[q] == u'>') {
      tamanho = int(prefixo.size() + 1);
      return int(p);
    }
    if (t[q] == u':' && comPrefixo < 0) comPrefixo = p;
  }
  if (comPrefixo >= 0) {
    const qsizetype gt = t.indexOf(u'>', comPrefixo);
    tamanho = int(gt >= 0 ? gt - comPrefixo + 1 : prefixo.size() + 1);
  }
  return int(comPrefixo);
}
}  // namespace

// Returns the group with its tags, or empty text when it is missing. The parent is whatever level
// nivel - 1 holds, so it must have been extracted before. A miss empties the current group but
// leaves the text stored at nivel as it was. Tag names are matched with their exact case here,
// unlike field names.
QString TLeitor::ExtrairGrupo(int nivel, const QString& tagIn, const QString& tagFimIn, int item) {
  niveis_[0] = arquivo_;
  const QString tag = tagIn.trimmed();
  QString fim = tagFimIn.trimmed();
  if (fim.isEmpty()) fim = tag;
  if (nivel < 1 || nivel > 9) {
    setGrupo(QString());
    return {};
  }
  setGrupo(QString());
  const QString& base = niveis_[nivel - 1];
  // Skip item - 1 groups, working on positions instead of copies; the group after the one read
  // last starts from where that one's search began.
  int inicio = 0;
  int saltados = 1;
  const QString fechamento = QStringLiteral("</") + fim + u'>';
  Cursor& cursor = cursores_[nivel];
  // True for a read in sequence: after item 2 the cursor holds where that item's search began, so
  // item 3 needs a single skip (saltados = 2). Otherwise the skipping starts at position 0 with
  // saltados = 1.
  if (item > 1 && cursor.item == item - 1 && cursor.geracao == geracao_[nivel - 1] && cursor.tag == tag &&
      cursor.fim == fim) {
    inicio = cursor.inicio;
    saltados = item - 1;
  }
  for (int i = saltados; i < item; ++i) {
    const int p = int(base.indexOf(fechamento, inicio));
    if (p < 0) return {};
    inicio = p + int(fechamento.size());
  }
  cursor = Cursor{tag, fim, item, geracao_[nivel - 1], inicio};
  int tamFecha = 0;
  int pf = acharFechamento(base, fim, inicio, tamFecha);
  if (pf < 0) return {};
  int limite = pf + tamFecha;  // the opening tag must stand before the first closing one
  QStringView janela = QStringView(base).mid(inicio, limite - inicio);
  int pa = janela.indexOf(QString(u'<' + tag + u'>'));
  if (pa < 0) pa = janela.indexOf(QString(u'<' + tag + u' '));
  if (pa < 0) pa = janela.indexOf(QString(u'<' + tag + u':'));
  if (pa < 0) return {};
  int absInicio = inicio + pa;
  // The opening stands before that closing, so the first closing after it is that one.
  int pf2 = absInicio < pf ? pf : acharFechamento(base, fim, absInicio, tamFecha);
  if (pf2 < 0) return {};
  QString r = base.mid(absInicio, pf2 + tamFecha - absInicio);
  while (!r.isEmpty() && r.back().isSpace()) r.chop(1);
  niveis_[nivel] = r;
  // Cursors of the level below were taken on the previous text and stop matching here.
  geracao_[nivel] = ++contador_;
  setGrupo(r);
  return r;
}

// Expects nome in upper case. The key is everything between the brackets, so a tag with attributes
// is filed under name and attributes together, and a closing tag under its name with the slash.
qsizetype TLeitor::primeira(QStringView nome) const {
  const QStringView g(grupoMaiusculo_);
  if (nome.contains(u'<') || nome.contains(u'>')) {  // never a tag's name: searched as it is
    const Marca m = marca(u"<", nome, false, u">");
    return g.indexOf(vista(m));
  }
  if (marcas_.texto != g.data() || marcas_.tamanho != g.size()) {
    // From the end back: a '<' pairs with the nearest '>' after it when no '<' stands between, and an earlier
    // tag of the same name replaces a later one.
    marcas_.primeiras.clear();
    const char16_t* t = g.utf16();
    qsizetype fecha = -1;
    // With two one-character fields A in a row, A is filed at 8 and then at 0, and its closing at
    // 12 and then at 4, so the first of each remains.
    for (qsizetype i = g.size() - 1; i >= 0; --i) {
      if (t[i] == u'>') {
        fecha = i;
      } else if (t[i] == u'<') {
        if (fecha >= 0) marcas_.primeiras.insert(g.sliced(i + 1, fecha - i - 1), i);
        fecha = -1;
      }
    }
    marcas_.texto = g.data();
    marcas_.tamanho = g.size();
  }
  return marcas_.primeiras.value(nome, -1);
}

// Gives the trimmed raw text of the first field of that name in the group, at whatever depth;
// empty when the tag or its closing is missing. If tagParada stands before the field, the field
// counts as absent.
QString TLeitor::conteudo(const QString& tagIn, const QString& tagParada) const {
  const QStringView tag = QStringView(tagIn).trimmed();
  const Marca nome = marca({}, tag, true, {});
  const qsizetype p = primeira(vista(nome));
  if (p < 0) return {};
  const QStringView parada = QStringView(tagParada).trimmed();
  if (!parada.isEmpty()) {
    const qsizetype ps = primeira(vista(marca({}, parada, true, {})));
    if (ps >= 0 && ps < p) return {};
  }
  // Name plus the two brackets: the content of cUF starts at p + 5.
  const qsizetype ini = p + nome.size() + 2;
  // The group's first closing tag of the field, unless an earlier one stands before the field itself.
  qsizetype f = primeira(vista(marca(u"/", tag, true, {})));
  if (f >= 0 && f < ini) f = QStringView(grupoMaiusculo_).indexOf(vista(marca(u"</", tag, true, u">")), ini);
  if (f < 0) return {};
  return QStringView(grupo_).sliced(ini, f - ini).trimmed().toString();
}

namespace {
// Demands exactly tam digits: "2014-5-01" gives "5-" as the month and throws, as does a text that
// ends too early.
int numero(const QString& s, int pos, int tam) {
  QString t = s.mid(pos, tam);
  bool ok = t.size() == tam;
  for (QChar c : t)
    if (!c.isDigit()) ok = false;
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
  return t.toInt();
}
TDateTime data(int a, int m, int d) {
  QDate dt(a, m, d);
  if (!dt.isValid()) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
  return TDateTime::fromDate(dt);
}
TDateTime hora(int h, int m, int s) {
  QTime t(h, m, s);
  if (!t.isValid()) throw EConvertError(QStringLiteral("Invalid argument to time encode"));
  return TDateTime::fromTime(t);
}
}  // namespace

// Absent dates give an empty TDateTime and unreadable numbers give 0, whereas a malformed date
// throws.
Valor TLeitor::LerCampo(TTipoDadoCampo tipo, const QString& tag, const QString& tagParada) const {
  const QString c = conteudo(tag, tagParada);
  switch (tipo) {
    case tdcTexto:
      return c.isEmpty() ? QString() : DecodificarEntidadesXML(c);
    case tdcDigitos:
      return c;
    case tdcInteiro: {
      QString d = SomenteDigitos(c);
      bool ok = false;
      qint64 v = d.toLongLong(&ok);
      return ok ? v : qint64(0);
    }
    case tdcData:
      if (c.isEmpty()) return TDateTime{};
      return data(numero(c, 0, 4), numero(c, 5, 2), numero(c, 8, 2));
    case tdcDataHora: {
      if (c.isEmpty()) return TDateTime{};
      // Positions are fixed: 2014-03-25T10:20:30-03:00 is read up to the seconds and the offset is
      // ignored. A date without a time throws.
      TDateTime d = data(numero(c, 0, 4), numero(c, 5, 2), numero(c, 8, 2));
      TDateTime h = hora(numero(c, 11, 2), numero(c, 14, 2), numero(c, 17, 2));
      return TDateTime::fromDateTime(QDateTime(d.toDate(), h.toTime()));
    }
    case tdcHora:
      if (c.isEmpty()) return TDateTime{};
      return hora(numero(c, 0, 2), numero(c, 3, 2), numero(c, 6, 2));
    case tdcDataCompacta:
      if (c.isEmpty()) return TDateTime{};
      return data(numero(c, 0, 4), numero(c, 4, 2), numero(c, 6, 2));
    case tdcHoraCompacta:
      if (c.isEmpty()) return TDateTime{};
      return hora(numero(c, 0, 2), numero(c, 2, 2), numero(c, 4, 2));
    case tdcDataDMA:
      if (c.isEmpty()) return TDateTime{};
      return data(numero(c, 6, 4), numero(c, 3, 2), numero(c, 0, 2));
    // The decimal kinds are read alike; "12,50" gives the text "12.50".
    case tdcDecimal2:
    case tdcDecimal3:
    case tdcDecimal4:
    case tdcDecimal6:
    case tdcDecimal10: {
      if (c.isEmpty()) return qint64(0);
      QString t = c.trimmed();
      t.replace(u',', u'.');
      if (!LerDouble(t)) return qint64(0);
      return t;  // kept as text so that amounts convert exactly
    }
  }
  throw EConvertError(QStringLiteral("Tag <") + tag + QStringLiteral("> com conteúdo inválido. ") + c);
}

QString TLeitor::LerCampoCNPJCPF(const QString& tagParada) const {
  QString r = LerCampo(tdcTexto, QStringLiteral("CNPJ"), tagParada).toString();
  if (r.trimmed().isEmpty()) r = LerCampo(tdcTexto, QStringLiteral("CPF"), tagParada).toString();
  return r;
}

// Takes the first place where the name stands in the group, with exact case, then the text between
// the next two quotes. From versao="3.10" the rest after the name is cut behind the first quote,
// and q2 = 4 ends the value 3.10.
QString TLeitor::LerAtributo(const QString& nomeIn) const {
  const QString nome = nomeIn.trimmed();
  int p = grupo_.indexOf(nome);
  if (p < 0) return {};
  QString resto = grupo_.mid(p + nome.size()).trimmed();
  QChar aspas = resto.contains(u'"') ? u'"' : u'\'';
  int q = resto.indexOf(aspas);
  if (q < 0) return {};
  resto = resto.mid(q + 1).trimmed();
  int q2 = resto.indexOf(aspas);
  if (q2 <= 0) return {};
  return DecodificarEntidadesXML(resto.left(q2));
}

}  // namespace vd::nfe
