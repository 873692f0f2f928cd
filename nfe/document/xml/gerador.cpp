/*
 * Builds an XML text and, when a TXT layout is loaded, a pipe-separated copy of the same values.
 * GerarGrupo opens or closes a tag, moves the group path and indent level, and starts the TXT
 * records of its id; GerarCampo then formats a value, checks it and writes it to both outputs.
 * Fields find their TXT line through IDNivel, so the group with the right id must be opened before
 * them. Alerts quote the current path. FinalizarTXT must run last, since it removes the id
 * prefixes and placeholders that the filling step searches for.
 */
#include "nfe/document/xml/gerador.h"

#include <QRegularExpression>

#include "nfe/document/xml/auxiliar.h"

namespace vd::nfe {

namespace {
const QChar kMarcaCampo(0x00A8);  // the diaeresis closing each TXT placeholder
const QLatin1String kCRLF("\r\n");

// Ids and tags come trimmed nearly always: then they are used as they are, without a copy.
bool semEspacosNasPontas(const QString& s) {
  return s.isEmpty() || (!s.front().isSpace() && !s.back().isSpace());
}

bool dataVazia(TDateTime d) {
  // A zero TDateTime falls on this day, so it stands for "no date"; the time of day is ignored.
  return d.toDate() == QDate(1899, 12, 30);
}
}  // namespace

QString TGerador::recuo() const {
  return QString(qMax(0, Opcoes.NivelRecuo) * Opcoes.TamanhoIdentacao, u' ');
}

void TGerador::AdicionarAlerta(const QString& id, const QString& tag, const QString& descricao, const QString& alerta) {
  // Callers may pass a blank message to mean "no problem", as GerarCampo does after its checks.
  if (alerta.trimmed().isEmpty()) return;
  QString s = Opcoes.FormatoAlerta;
  s.replace(QLatin1String("%TAGNIVEL%"), CaminhoGrupos);
  s.replace(QLatin1String("%TAG%"), tag);
  s.replace(QLatin1String("%ID%"), id);
  s.replace(QLatin1String("%MSG%"), alerta);
  s.replace(QLatin1String("%DESCRICAO%"), descricao.trimmed());
  ListaDeAlertas.append(s);
}

void TGerador::GerarGrupo(const QString& tag, const QString& id, bool identar) {
  IniciarRegistroTXT(id);
  if (tag.contains(u'"') && (tag.contains(QLatin1String("=\"")) || tag.contains(QLatin1String("= \"")))) {
    // Only the first attribute reaches the TXT: det nItem="3" fills the placeholder NITEM with 3.
    // This must follow IniciarRegistroTXT, which creates the line being filled.
    int b = tag.indexOf(u' ');
    int eq = tag.indexOf(u'=', b + 1);
    int q1 = tag.indexOf(u'"');
    int q2 = tag.indexOf(u'"', q1 + 1);
    if (b >= 0 && eq > b && q1 >= 0 && q2 > q1)
      PreencherCampoTXT(tag.mid(b + 1, eq - b - 1).trimmed(), tag.mid(q1 + 1, q2 - q1 - 1));
  }
  if (!TextoEmLista(tag, TagsForaDoCaminho)) {
    if (tag.startsWith(u'/')) {
      // An opening det may carry an attribute, so the path holds <det nItem="3"> and an exact
      // search for <det> would miss it. The path is cut there instead, dropping whatever was
      // nested inside.
      if (QStringView(tag).mid(1, 3) == QLatin1String("det")) {
        int p = CaminhoGrupos.indexOf(QLatin1String("<det"));
        if (p >= 0) CaminhoGrupos.truncate(p);
      } else {
        // The first "<name>" of the path, found without building it.
        const QStringView nome = QStringView(tag).mid(1);
        for (qsizetype p = CaminhoGrupos.indexOf(nome); p >= 0; p = CaminhoGrupos.indexOf(nome, p + 1)) {
          const qsizetype fim = p + nome.size();
          if (p > 0 && CaminhoGrupos[p - 1] == u'<' && fim < CaminhoGrupos.size() && CaminhoGrupos[fim] == u'>') {
            // The tag's slash makes up for one of the two angle brackets: "/ide" has 4 characters
            // and "<ide>" has 5.
            CaminhoGrupos.remove(p - 1, tag.size() + 1);
            break;
          }
        }
      }
    } else {
      CaminhoGrupos += u'<';
      CaminhoGrupos += tag;
      CaminhoGrupos += u'>';
    }
  }
  // A closing tag steps back before it is written and an opening tag steps in afterwards, so both
  // stand in the same column.
  if (identar && tag.startsWith(u'/')) --Opcoes.NivelRecuo;
  // A listed tag is written one level further out; if it opens an indented group, the increment at
  // the end restores the level.
  if (TextoEmLista(tag, TagsSemRecuo)) --Opcoes.NivelRecuo;
  if (Opcoes.IdentarXML) ArquivoFormatoXML += recuo();
  ArquivoFormatoXML += u'<';
  ArquivoFormatoXML += tag;
  ArquivoFormatoXML += u'>';
  if (Opcoes.IdentarXML) ArquivoFormatoXML += kCRLF;
  if (identar && !tag.startsWith(u'/')) ++Opcoes.NivelRecuo;
}

void TGerador::GerarCampo(TTipoDadoCampo tipo, const QString& idIn, const QString& tagIn, int min, int max,
                          int ocorrencia, const Valor& valor, const QString& descricao, bool parseTexto) {
  QString idAparado, tagAparada;
  // Both branches are lvalues, so the reference binds without a copy; the trimmed strings are
  // declared first because they must outlive it.
  const QString& id = semEspacosNasPontas(idIn) ? idIn : (idAparado = idIn.trimmed());
  const QString& tag = semEspacosNasPontas(tagIn) ? tagIn : (tagAparada = tagIn.trimmed());
  QString texto;
  bool vazio = false;
  auto doisDig = [](int v) { return IntToStrZero(v, 2); };
  switch (tipo) {
    case tdcTexto:
      texto = valor.toString().trimmed();
      vazio = texto.isEmpty();
      break;
    case tdcDigitos:
      texto = valor.toString().trimmed();
      vazio = texto.isEmpty();
      break;
    case tdcInteiro: {
      qint64 v = 0;
      if (valor.ehTexto()) {
        bool ok = false;
        v = valor.toString().trimmed().toLongLong(&ok);
        // Text that is not a whole number counts as 0, and so as empty when the field is optional.
        if (!ok) v = 0;
      } else {
        v = valor.toInt();
      }
      texto = QString::number(v);
      vazio = v == 0;
      break;
    }
    case tdcData:
    case tdcDataHora:
    case tdcDataCompacta:
    case tdcDataDMA:
    case tdcHora:
    case tdcHoraCompacta: {
      TDateTime dt = valor.toDateTime();
      QDate d = dt.toDate();
      QTime t = dt.toTime();
      QString a = IntToStrZero(d.year(), 4), m = doisDig(d.month()), di = doisDig(d.day());
      QString h = doisDig(t.hour()), mi = doisDig(t.minute()), s = doisDig(t.second());
      if (tipo == tdcData)
        texto = a + u'-' + m + u'-' + di;
      else if (tipo == tdcDataHora)
        texto = a + u'-' + m + u'-' + di + u'T' + h + u':' + mi + u':' + s;
      else if (tipo == tdcDataCompacta)
        texto = a + m + di;
      else if (tipo == tdcDataDMA)
        texto = di + u'/' + m + u'/' + a;
      else if (tipo == tdcHora)
        texto = h + u':' + mi + u':' + s;
      else
        texto = h + mi + s;
      // Midnight is the empty value of the time-only kinds; the others are empty by their day
      // alone.
      if (tipo == tdcHora || tipo == tdcHoraCompacta)
        vazio = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
      else
        vazio = dataVazia(dt);
      break;
    }
    case tdcDecimal2:
    case tdcDecimal3:
    case tdcDecimal4:
    case tdcDecimal6:
    case tdcDecimal10: {
      int casas = tipo == tdcDecimal2   ? 2
                  : tipo == tdcDecimal3 ? 3
                  : tipo == tdcDecimal4 ? 4
                  : tipo == tdcDecimal6 ? 6
                                        : 10;
      // Callers count digits; one more character is allowed for the decimal separator.
      ++min;
      ++max;
      bool zero = false;
      if (valor.ehCurrency() || valor.ehInteiro()) {
        Currency c = valor.toCurrency();
        texto = FormatarDecimal(c, casas);
        zero = c.raw() == 0;
        if (Opcoes.SuprimirDecimais && c.raw() % Currency::kScale == 0)
          texto = QString::number(c.raw() / Currency::kScale);
      } else {
        double d = 0;
        if (valor.ehTexto()) {
          auto lido = LerDouble(valor.toString());
          d = lido.value_or(0);
        } else {
          d = valor.toDouble();
        }
        texto = FormatarDecimal(d, casas);
        // Zero is judged on the value and not on the formatted text, so 0.001 with two decimals is
        // still a value.
        zero = d == 0;
        // The bound keeps the conversion to qint64 within range.
        if (Opcoes.SuprimirDecimais && std::trunc(d) == d && std::fabs(d) < 1e18) texto = QString::number(qint64(d));
      }
      vazio = zero && ocorrencia == 0;
      break;
    }
  }
  // Numbers are padded to the minimum before the size checks: 7 with min 3 becomes 007.
  if ((tipo == tdcInteiro || (tipo >= tdcDecimal2 && tipo <= tdcDecimal10) || tipo == tdcDecimal6) &&
      texto.size() < min)
    texto = QString(min - texto.size(), u'0') + texto;
  // Zero is left out only when ocorrencia is 0; otherwise it is a real value and is written.
  if (tipo == tdcInteiro) vazio = vazio && ocorrencia == 0;

  if (tipo == tdcDigitos && !EhNumerico(texto))
    AdicionarAlerta(id, tag, descricao, QStringLiteral("Conteúdo inválido"));

  QString alerta;
  const int tam = texto.size();
  // Texts of fewer than two characters never raise the minimum-size alert, and the maximum-size
  // alert replaces an earlier one.
  if (ocorrencia == 1 && vazio && min > 0)
    alerta = QStringLiteral("Nenhum valor informado");
  else if (tam < min && tam >= 2)
    alerta = QStringLiteral("Tamanho menor que o mínimo permitido");
  if (tam > max) alerta = QStringLiteral("Tamanho maior que o máximo permitido");
  if (!alerta.isEmpty() && alerta != QLatin1String("Nenhum valor informado") && !vazio)
    alerta += QStringLiteral(" [") + valor.toString() + u']';
  AdicionarAlerta(id, tag, descricao, alerta);

  if (Opcoes.SomenteValidar) return;
  // An empty field still clears its TXT placeholder, which keeps the columns in place, even when
  // the XML tag is left out below.
  PreencherCampoTXT(tag, vazio ? QString() : texto);
  if (ocorrencia != 1 && vazio) return;
  QString& x = ArquivoFormatoXML;
  if (Opcoes.IdentarXML) x += recuo();
  x += u'<';
  x += tag;
  if (vazio && Opcoes.TagVaziaNoFormatoResumido) {
    x += QLatin1String("/>");
  } else {
    x += u'>';
    // An empty date still has the text 1899-12-30, hence the test on vazio. Without parseTexto the
    // text goes in unchanged and must already be valid XML.
    if (!vazio) x += parseTexto ? PrepararTextoXML(Opcoes.RetirarEspacos, texto, Opcoes.RetirarAcentos, true) : texto;
    x += QLatin1String("</");
    x += tag;
    x += u'>';
  }
  if (Opcoes.IdentarXML) x += kCRLF;
}

void TGerador::GerarCampoCNPJCPF(const QString& idCNPJ, const QString& idCPF, const QString& valor, int ocorrencia,
                                 bool preencherZeros) {
  QString d = SomenteDigitos(valor.trimmed());
  // One to 11 digits are taken as a CPF; no digits or more than 11 go to the CNPJ branch.
  if (!d.isEmpty() && d.size() <= 11) {
    if (preencherZeros && d.size() != 11) d = IntToStrZero(0, 11 - d.size()) + d;
    GerarCampo(tdcTexto, idCPF, QStringLiteral("CPF"), 0, 11, ocorrencia, d, QString());
    if (!ValidarCPF(d))
      AdicionarAlerta(idCPF, QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("Conteúdo inválido"));
  } else {
    // A required CNPJ with no digits becomes 14 zeros, while an optional one stays empty and is
    // left out.
    if (preencherZeros && d.size() != 14 && (ocorrencia == 1 || !d.isEmpty())) {
      if (d.size() > 14)
        d = d.left(14);
      else
        d = QString(14 - d.size(), u'0') + d;
    }
    GerarCampo(tdcTexto, idCNPJ, QStringLiteral("CNPJ"), 0, 14, ocorrencia, d, QString());
    if (!d.isEmpty() && !ValidarCNPJ(d))
      AdicionarAlerta(idCNPJ, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), QStringLiteral("Conteúdo inválido"));
  }
  // Reached only without preencherZeros, since padding or cutting leaves 0, 11 or 14 digits.
  if (d.size() != 0 && d.size() != 11 && d.size() != 14)
    AdicionarAlerta(idCNPJ + u'-' + idCPF, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"),
                    QStringLiteral("Conteúdo inválido"));
}

void TGerador::IniciarRegistroTXT(const QString& id) {
  IDNivel = id.toUpper();
  if (LayoutArquivoTXT.isEmpty() || IDNivel.isEmpty()) return;
  const QString marca = u'<' + IDNivel + u'>';
  // Several layout lines may share an id, such as the CNPJ and CPF variants; all are copied, and
  // FinalizarTXT drops those left unfilled.
  for (const QString& linha : LayoutArquivoTXT)
    if (linha.toUpper().contains(marca)) ArquivoFormatoTXT += linha + u'\r';
}

void TGerador::PreencherCampoTXT(const QString& tag, const QString& valor) {
  if (LayoutArquivoTXT.isEmpty()) return;
  static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
  QStringList linhas = ArquivoFormatoTXT.split(quebra);
  const QString marca = u'<' + IDNivel + u'>';
  const QString campo = u'|' + tag.trimmed().toUpper() + kMarcaCampo;
  for (QString& l : linhas) {
    // The layout must be in upper case, because both searches use upper-case text. A filled
    // placeholder has lost its closing mark, so a later record of the same id does not overwrite
    // it.
    if (l.contains(marca) && l.toUpper().contains(campo)) {
      int p = l.indexOf(campo);
      if (p >= 0) l.replace(p, campo.size(), u'|' + valor);
    }
  }
  ArquivoFormatoTXT = linhas.join(kCRLF);
}

void TGerador::FinalizarTXT(const QString& idDocumento) {
  if (LayoutArquivoTXT.isEmpty()) return;
  static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
  static const QRegularExpression marcador(QStringLiteral("\\|[^|\\x{00A8}]*\\x{00A8}"));
  QStringList linhas = ArquivoFormatoTXT.split(quebra, Qt::SkipEmptyParts);
  QStringList saida;
  for (QString l : linhas) {
    // A line still equal to its layout line had no field filled. Lines without placeholders, such
    // as the fixed ones, are kept.
    if (LayoutArquivoTXT.contains(l) && l.contains(kMarcaCampo)) continue;
    int p = l.indexOf(QLatin1String("^ID^"));
    if (p > 0) l.replace(p, 4, idDocumento);
    // Placeholders nobody filled become empty columns, so later values keep their position.
    l.replace(marcador, QStringLiteral("|"));
    int gt = l.indexOf(u'>');
    if (gt >= 0) {
      l = l.mid(gt + 1).trimmed();
      int bar = l.indexOf(u'|');
      QString nome = bar >= 0 ? l.left(bar) : l;
      // The layout is all upper case, so the suffix letter is restored here: C02A becomes C02a.
      // One- and two-letter names and names ending in a digit stay as they are.
      if (nome.size() > 2 && nome != QLatin1String("NOTA FISCAL") && !nome.back().isDigit()) {
        int pos = nome.size() - 1;
        l[pos] = l[pos].toLower();
      }
    }
    saida << l;
  }
  ArquivoFormatoTXT = saida.join(kCRLF);
}

}  // namespace vd::nfe
