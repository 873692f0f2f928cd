/*
 * Builds and runs the search of the invoice list and prepares what the page shows of a row.
 * `BuscaNotas` lets one of two builders write the statement, for the local engine or the other,
 * and runs it only when the dates convert. Both builders put typed values into parameters, never
 * into the SQL text. The result then goes row by row to `DetalhesDaNota`, while
 * `EstadoDasOperacoes` works from the status letter and the invoice type alone.
 */
#include "nfevendrino/listanotas.h"

#include <QDate>

#include "platform/core/format.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// Day and month may have one or two digits, so "5/3/2024" and "05/03/2024" are the same date. Text
// that does not fit gives an invalid QDate.
QDate converteData(const QString& texto) {
  return QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
}

// A column the result lacks reads as empty. The row is not checked here, so the caller must pass
// one that exists.
QString coluna(const vd::ResultSet& r, int linha, const char* nome) {
  const int i = r.columnIndex(QString::fromLatin1(nome));
  return i < 0 ? QString() : r.rows.at(linha).value(i).toString().trimmed();
}

// A missing column and a null date both give empty text.
QString dataDaColuna(const vd::ResultSet& r, int linha, const char* nome) {
  const int i = r.columnIndex(QString::fromLatin1(nome));
  const QVariant v = i < 0 ? QVariant() : r.rows.at(linha).value(i);
  return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The period of the option "Data Emissão ": both ends inside; the first end that is no date is told by its
// number (1 or 2).
void periodo(const CriterioBusca& k, ConsultaNotas& q, int* dataInvalida) {
  // The second date is reported only when the first is valid. The clause and both parameters are
  // added even for an invalid date, so a caller must look at `dataInvalida` before running the
  // statement.
  const QDate i = converteData(k.dataInicial), f = converteData(k.dataFinal);
  if (dataInvalida && !i.isValid())
    *dataInvalida = 1;
  else if (dataInvalida && !f.isValid())
    *dataInvalida = 2;
  q.sql += QStringLiteral(" AND NF_EMISSAO BETWEEN :DATAI AND :DATAF ");
  q.parametros.set(QStringLiteral("DATAI"), i);
  q.parametros.set(QStringLiteral("DATAF"), f);
}

}  // namespace

QString PadraoContem(const QString& texto, int largura) {
  // The wildcards are added only as far as the pattern still fits the width. For 50, a text of 48
  // characters gets both and one of 49 gets one, each making 50; a longer text goes unchanged.
  if (texto.size() < largura - 1) return u'%' + texto + u'%';
  if (texto.size() == largura - 1) return texto + u'%';
  return texto;
}

// The match is exact, in capitals. The letter "T" has no search text here, though `TextoStatusNFe`
// can show it.
QString LetraStatusNFe(const QString& textoStatus) {
  if (textoStatus == u"ASSINADA") return QStringLiteral("A");
  if (textoStatus == u"IMPRESSA") return QStringLiteral("I");
  if (textoStatus == u"CANCELADA") return QStringLiteral("C");
  if (textoStatus == u"INUTILIZADA") return QStringLiteral("Z");
  return {};
}

QString TextoStatusNFe(const QString& letra) {
  if (letra == u"T") return QStringLiteral("Transmitida");
  if (letra == u"A") return QStringLiteral("Assinada");
  if (letra == u"C") return QStringLiteral("Cancelada");
  if (letra == u"Z") return QStringLiteral("Inutilizada");
  return QStringLiteral("Impressa");
}

// Company, status and type are bound for every option; the switch then adds at most one further
// condition.
ConsultaNotas MontaConsultaNotas(const QString& empresa, const QString& tipoNota, const CriterioBusca& k,
                                 int* dataInvalida) {
  if (dataInvalida) *dataInvalida = 0;
  ConsultaNotas q;
  q.sql = QStringLiteral("SELECT * FROM NFISCAL WHERE NF_EMPRESA =:EMPRESA ");
  q.parametros.set(QStringLiteral("EMPRESA"), empresa);
  if (k.opcao == OpcaoBusca::Status) {
    q.sql += QStringLiteral(" AND NF_STATUSNFE =:STATUS AND NF_TIPO =:TIPO ");
    q.parametros.set(QStringLiteral("STATUS"), LetraStatusNFe(k.status));
  } else {
    // Only the invoices that have a status letter.
    q.sql += QStringLiteral(" AND NF_STATUSNFE <> :STATUS AND NF_TIPO =:TIPO ");
    q.parametros.set(QStringLiteral("STATUS"), QString());
  }
  q.parametros.set(QStringLiteral("TIPO"), tipoNota);
  switch (k.opcao) {
    case OpcaoBusca::DataEmissao:
      periodo(k, q, dataInvalida);
      break;
    case OpcaoBusca::CodigoNFe:
      // A blank number adds no condition, so the list shows every invoice the common part lets
      // through. Text that is no number converts to 0.
      if (!k.codigoNFe.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" AND NF_NUMNFE =:NUMERO ");
        q.parametros.set(QStringLiteral("NUMERO"), k.codigoNFe.trimmed().toLongLong());
      }
      break;
    case OpcaoBusca::ChaveAcesso:
      q.sql += QStringLiteral(" AND NF_CHAVEACESSONFE LIKE :CHAVEACESSO ");
      q.parametros.set(QStringLiteral("CHAVEACESSO"), PadraoContem(k.chaveAcesso, 200));
      break;
    case OpcaoBusca::Cnpj:
      q.sql += QStringLiteral(" AND NF_CLICGC =:CLICGC ");
      q.parametros.set(QStringLiteral("CLICGC"), k.cnpj);
      break;
    case OpcaoBusca::RazaoSocial:
      q.sql += QStringLiteral(" AND NF_CLIRAZAO LIKE :RAZAO ");
      q.parametros.set(QStringLiteral("RAZAO"), PadraoContem(k.razaoSocial, 50));
      break;
    // The status condition is already in the common part, and the general search has none to add.
    case OpcaoBusca::Status:
    case OpcaoBusca::Geral:
      break;
  }
  q.sql += QStringLiteral(" ORDER BY NF_EMPRESA, NF_NUMERO");
  return q;
}

ConsultaNotas MontaConsultaNotasLocal(const QString& empresa, const CriterioBusca& k, int* dataInvalida) {
  if (dataInvalida) *dataInvalida = 0;
  ConsultaNotas q;
  q.sql = QStringLiteral("SELECT * FROM NFISCAL WHERE NF_EMPRESA = :EMPRESA AND NF_STATUSNFE <> '' ");
  q.parametros.set(QStringLiteral("EMPRESA"), empresa);
  // The column name is put into the SQL text and must be a literal from this code; the value is
  // bound. The parameter has one fixed name, so a statement can take this condition only once,
  // which holds because each option calls it at most once.
  const auto igual = [&q](const char* coluna, const QVariant& valor) {
    q.sql += QStringLiteral(" AND %1 = :VALOR ").arg(QLatin1String(coluna));
    q.parametros.set(QStringLiteral("VALOR"), valor);
  };
  // Order of the number and general searches; the other options replace it.
  QString ordem = QStringLiteral("NF_EMPRESA, NF_NUMNFE, NF_CHAVEACESSONFE, NF_STATUSNFE");
  switch (k.opcao) {
    case OpcaoBusca::DataEmissao:
      periodo(k, q, dataInvalida);
      ordem = QStringLiteral("NF_EMPRESA, NF_EMISSAO");
      break;
    case OpcaoBusca::CodigoNFe:
      if (!k.codigoNFe.trimmed().isEmpty()) igual("NF_NUMNFE", k.codigoNFe.trimmed().toLongLong());
      break;
    case OpcaoBusca::Status:
      // With no status chosen nothing is narrowed, and the list keeps every invoice with a status
      // letter.
      if (!LetraStatusNFe(k.status).isEmpty()) igual("NF_STATUSNFE", LetraStatusNFe(k.status));
      ordem = QStringLiteral("NF_EMPRESA, NF_STATUSNFE");
      break;
    case OpcaoBusca::ChaveAcesso:
      igual("NF_CHAVEACESSONFE", k.chaveAcesso);
      ordem = QStringLiteral("NF_EMPRESA, NF_CHAVEACESSONFE");
      break;
    case OpcaoBusca::Cnpj:
      igual("NF_CLICGC", k.cnpj);
      ordem = QStringLiteral("NF_EMPRESA, NF_CLICGC");
      break;
    case OpcaoBusca::RazaoSocial:
      igual("NF_CLIRAZAO", k.razaoSocial);
      ordem = QStringLiteral("NF_EMPRESA, NF_CLIRAZAO");
      break;
    case OpcaoBusca::Geral:
      break;
  }
  // Rows alike on the index come in the order they were stored: by their key.
  q.sql += QStringLiteral(" ORDER BY ") + ordem + QStringLiteral(", NF_NUMERO, NF_TIPO");
  return q;
}

std::optional<vd::ResultSet> BuscaNotas(vd::Connection& c, const QString& empresa, const QString& tipoNota,
                                        const CriterioBusca& criterio, bool local) {
  int dataInvalida = 0;
  // The local statement takes invoices of any type, so `tipoNota` has no effect on that path.
  const ConsultaNotas q = local ? MontaConsultaNotasLocal(empresa, criterio, &dataInvalida)
                                : MontaConsultaNotas(empresa, tipoNota, criterio, &dataInvalida);
  if (dataInvalida) {
    funcoes::MensagemSistema(QStringLiteral("Data Inválida,\rFavor informar uma data válida."));
    return std::nullopt;
  }
  return c.select(q.sql, q.parametros);
}

// Both pointers are written without a check and must not be null. The length counts the characters
// as given: "11222333000144" becomes "11.222.333/0001-44", while the same number already
// punctuated has 18 and would be cut as a CPF. A shorter text gives shorter pieces between the
// same separators.
void FormataCNPJCPF(const QString& documento, QString* rotulo, QString* texto) {
  if (documento.size() == 14) {
    *rotulo = QStringLiteral("CNPJ");
    *texto = documento.mid(0, 2) + u'.' + documento.mid(2, 3) + u'.' + documento.mid(5, 3) + u'/' +
             documento.mid(8, 4) + u'-' + documento.mid(12, 2);
    return;
  }
  *rotulo = QStringLiteral("CPF");
  *texto = documento.mid(0, 3) + u'.' + documento.mid(3, 3) + u'.' + documento.mid(6, 3) + u'-' + documento.mid(9, 2);
}

DetalhesNota DetalhesDaNota(const vd::ResultSet& lista, int linha) {
  DetalhesNota d;
  // With no row selected, or one past the end, all texts stay empty; this check also protects the
  // row reads below.
  if (linha < 0 || linha >= lista.rows.size()) return d;
  d.CodigoNFe = coluna(lista, linha, "NF_NUMNFE");
  d.ChaveAcesso = coluna(lista, linha, "NF_CHAVEACESSONFE");
  d.DataEmissao = dataDaColuna(lista, linha, "NF_EMISSAO");
  d.DataAutorizacao = dataDaColuna(lista, linha, "NF_DATAAUTORIZACAONFE");
  d.Cliente = coluna(lista, linha, "NF_CLIRAZAO");
  FormataCNPJCPF(coluna(lista, linha, "NF_CLICGC"), &d.RotuloCNPJ, &d.CNPJ);
  const int v = lista.columnIndex(QStringLiteral("NF_VALOR"));
  // A missing column or an empty value is shown as zero, not as blank.
  d.Valor = vd::formatFloat(u",0.00", v < 0 ? 0.0 : lista.rows.at(linha).value(v).toDouble());
  d.Status = TextoStatusNFe(coluna(lista, linha, "NF_STATUSNFE"));
  return d;
}

EstadoOperacoes EstadoDasOperacoes(bool listaVazia, const QString& status, const QString& tipoNota) {
  EstadoOperacoes e;
  // With no row, every operation stays off.
  if (listaVazia) return e;
  e.ExportarFilial = status == u"I";
  e.ExportarXML = e.Inutilizacao = true;
  e.LinkNFe = e.IniciaEmissor = tipoNota == u"NF";
  if (status == u"I") {
    e.Cancelar = e.Reimpressao = e.Consultar = e.ConsultarPorChave = e.Email = true;
  } else if (status == u"C") {
    e.Reimpressao = e.Consultar = e.ConsultarPorChave = e.Email = true;
  } else if (status != u"A" && status != u"Z") {
    e.Consultar = true;
  }
  return e;
}

}  // namespace nfevendrino
