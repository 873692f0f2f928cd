/*
 * Helps the issuing of NF-e and NFC-e: rewords forms for the consumer invoice, picks the DANFE
 * template and print kind, and reads item values, tax data, code tables and parameters from the
 * database. The template routines are linked by name: CarregaRelatoriosDANFE lists names without
 * extension, SelecionaRelatorioDANFEPadrao picks a default among them, and RetornaTipoDANFE turns
 * a name into a print kind. The parameter readers share state: a LembraParametros fills one table,
 * ParametroNFe looks there first, then in the common routines' memory and last in PARAMG, and the
 * object that filled the table frees it.
 */
#include "nfevendrino/comunsnfe.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "nfevendrino/registro.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace nfevendrino {

namespace {

// Applies the pairs in order, each to the result of the one before, so a later pair can match text
// that an earlier one produced. Matching is case-sensitive, and fromUtf8 keeps the accented keys
// intact.
QString troca(QString t, std::initializer_list<std::pair<const char*, const char*>> pares) {
  for (const auto& [de, para] : pares) t.replace(QString::fromUtf8(de), QString::fromUtf8(para));
  return t;
}

const std::initializer_list<std::pair<const char*, const char*>> kTitulo = {
    {"NFe", "NFC-e"}, {"NF-e", "NFC-e"}, {"Nota Fiscal Eletrônica", "Nota Fiscal do Consumidor Eletrônica"}};

}  // namespace

// A second run on the same form changes nothing, since no replacement text contains a text that is
// searched for: "NFC-e" holds neither "NFe" nor "NF-e". A new pair should keep to this.
void AjustaTextosNFCe(QWidget* form, const QString& tipoNota) {
  if (!form || tipoNota == u"NF") return;
  form->setWindowTitle(troca(form->windowTitle(), kTitulo));
  // findChildren goes down through all levels, so controls inside group boxes and tab pages are
  // reached as well.
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (auto* l = qobject_cast<QLabel*>(w)) {
      l->setText(troca(l->text(), {{"NFe", "NFC-e"}, {"NF-e", "NFC-e"}, {"Código", "Cód."}}));
    } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
      auto* b = static_cast<QAbstractButton*>(w);
      b->setText(troca(b->text(), {{"NFe", "NFC-e"}, {"NF-e", "NFC-e"}, {"Código", "Cód."}}));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      g->setTitle(troca(g->title(), kTitulo));
    } else if (auto* p = qobject_cast<QPushButton*>(w)) {
      // The third pair relies on the first two: "Consultar NF-e por Chave Acesso" first becomes
      // "Consultar NFC-e por Chave Acesso" and only then "Cons. NFC-e por Chave Acesso".
      p->setText(troca(
          p->text(),
          {{"NFe", "NFC-e"}, {"NF-e", "NFC-e"}, {"Consultar NFC-e por Chave Acesso", "Cons. NFC-e por Chave Acesso"}}));
    } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < t->count(); ++i) t->setTabText(i, troca(t->tabText(i), kTitulo));
    }
  }
}

QStringList CarregaRelatoriosDANFE(const QString& tipoNota, const QString& pastaRelatorios) {
  static const QStringList nfce = {"DANFENFCE.FR3", "DANFENFCEA4.FR3"};
  QStringList lista;
  for (const QString& nome : QDir(pastaRelatorios).entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name)) {
    const QString maiusculo = nome.toUpper();
    // Compared in upper case, so the case in which a template was saved on disk does not decide
    // its kind.
    const bool ehNFCe = nfce.contains(maiusculo);
    if (tipoNota == u"NF" && (ehNFCe || maiusculo == u"EVENTOS.FR3")) continue;
    if (tipoNota == u"NC" && !ehNFCe) continue;
    // A type other than "NF" or "NC" is offered no template, so the list stays empty.
    if (tipoNota != u"NF" && tipoNota != u"NC") continue;
    lista << QString(nome).remove(QStringLiteral(".fr3"));
  }
  return lista;
}

// The folder is joined directly to "Report.", so it has to end with its separator: "C:\App\" reads
// as "C:\App\Report." in the notice.
QString MensagemSemRelatoriosDANFE(const QString& pastaPrograma) {
  return QStringLiteral("Atenção!\rArquivos de impressão do DANFE não encontrados no seguinte caminho: \r\n") +
         pastaPrograma +
         QStringLiteral(
             "Report.\r\nCopie o arquivo para o diretório antes de continuar. O Aplicativo "
             "será finalizado!");
}

QString SelecionaRelatorioDANFEPadrao(const QString& tipoNota, const QStringList& lista, const QString& atual) {
  // A choice already made is kept without checking that it is still in the list.
  if (!atual.trimmed().isEmpty()) return atual;
  const QString padrao = tipoNota == u"NF"   ? QStringLiteral("DANFeRetrato")
                         : tipoNota == u"NC" ? QStringLiteral("DANFeNFCeA4")
                                             : QString();
  // The default has to be listed with this exact spelling; contains() is case-sensitive. Otherwise
  // the blank choice goes back unchanged.
  return !padrao.isEmpty() && lista.contains(padrao) ? padrao : atual;
}

// Expects the template name without its extension and in its exact case. A name it does not know
// is no error: it prints as portrait for "NF" and as the ordinary NFC-e kind for any other type.
vd::nfe::TdfeTipoImpressao RetornaTipoDANFE(const QString& tipoNota, const QString& relatorio) {
  const QString r = relatorio.trimmed();
  if (tipoNota == u"NF") {
    if (r == u"DANFePaisagem" || r == u"DANFePaisagem_Basic") return vd::nfe::tiPaisagem;
    if (r == u"DANFeSimplificado") return vd::nfe::tiSimplificado;
    return vd::nfe::tiRetrato;
  }
  return r == u"DANFeNFCeA4" ? vd::nfe::tiNFCeA4 : vd::nfe::tiNFCe;
}

// Goes from the invoice to its order and from there to the order item with the same product and
// sequence. The queries run before the result is filled, so after a database error, which is shown
// and not thrown, the caller receives zeros.
TItensNFCe RetornaValoresItemNFCe(vd::Connection& c, const QString& empresa, const QString& numero, const QString& tipo,
                                  int sequencia, const QString& produto, double vlrUnitItem, double vlrTotalItem) {
  TItensNFCe r;
  try {
    const QString pedido =
        c.selectValue(QStringLiteral("SELECT NF_PEDIDO FROM NFISCAL WHERE NF_EMPRESA = :EMPRESA AND NF_NUMERO = "
                                     ":NUMERO AND NF_TIPO = :TIPO"),
                      {{"EMPRESA", empresa}, {"NUMERO", numero}, {"TIPO", tipo}})
            .toString();
    if (pedido.trimmed().isEmpty()) {
      r.ValorUnitario = r.ValorUnitarioTrib = vlrUnitItem;
      r.ValorTotal = vlrTotalItem;
      return r;
    }
    const auto item = umaLinha(
        c,
        QStringLiteral("SELECT PEDVI_QTDE, PEDVI_VALORUNIT, PEDVI_VALORTOTAL, PEDVI_VALORTABELA FROM PEDIVEI WHERE "
                       "PEDVI_EMPRESA = :EMPRESA AND PEDVI_NUMEROPED = :PEDIDO AND PEDVI_PRODUTO = :PRODUTO AND "
                       "PEDVI_SEQUENCIA = :SEQI"),
        {{"EMPRESA", empresa}, {"PEDIDO", pedido}, {"PRODUTO", produto}, {"SEQI", sequencia}});
    // When the order has no such item the values come from an empty Linha; the caller's own unit
    // and total values serve only an invoice without an order.
    const Linha l = item.value_or(Linha());
    const double unitario = l.d("PEDVI_VALORUNIT"), tabela = l.d("PEDVI_VALORTABELA"), qtde = l.d("PEDVI_QTDE");
    const bool mostraDesconto =
        c.selectValue(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.238'")).toString() ==
        u"Sim";
    // The sale price is shown as it is when the parameter is not exactly "Sim" or when it equals
    // the table price. Otherwise the table price is the unit value and the difference goes to its
    // own field: with a table price of 10, a sale at 12 gives Acrescimo 2 and a sale at 8 gives
    // Desconto 2.
    if (!mostraDesconto || unitario == tabela) {
      r.ValorUnitario = r.ValorUnitarioTrib = unitario;
      r.ValorTotal = l.d("PEDVI_VALORTOTAL");
    } else if (unitario > tabela) {
      r.ValorUnitario = r.ValorUnitarioTrib = tabela;
      r.Acrescimo = unitario - tabela;
      r.ValorTotal = qtde * tabela + r.Acrescimo;
    } else {
      r.ValorUnitario = r.ValorUnitarioTrib = tabela;
      r.Desconto = tabela - unitario;
      r.ValorTotal = qtde * tabela - r.Desconto;
    }
  } catch (const std::exception& e) {
    funcoes::MensagemSistema(QStringLiteral("Atenção!\r\nHouve um erro com a seguinte mensagem: ") +
                             QString::fromUtf8(e.what()));
  }
  return r;
}

// The inner join finds nothing when either the city or its country is missing, so both cases end
// as "EXTERIOR", as does a blank country name.
QString RetornaPaisCidade(vd::Connection& c, const QString& codigoPais, const QString& cidade) {
  const QString nome = c.selectValue(QStringLiteral("SELECT PAS_DESCRICAO FROM CIDADE INNER JOIN PAIS ON (PAS_CODIGO "
                                                    "= CID_CODPAIS) WHERE CID_CODPAIS = :CODPAIS AND CID_DESCRICAO = "
                                                    ":CIDADE"),
                                     {{"CODPAIS", codigoPais}, {"CIDADE", cidade}})
                           .toString();
  return nome.trimmed().isEmpty() ? QStringLiteral("EXTERIOR") : nome;
}

// Any other rule code is reported as not in force, in homologation too.
bool VigenciaNT2015003(bool producao, int regra, const QDate& hoje) {
  if (regra != 2015003) return false;
  return !producao || hoje >= QDate(2016, 1, 1);
}

// The result 0 stands both for "1" and for no match, so the caller has to look at `casou`: "1"
// gives 0 with true, "x" gives 0 with false. The text is not trimmed, and " 1" does not match.
int StrToViaEmpresa(bool& casou, const QString& texto) {
  casou = false;
  int r = 0;
  const QStringList opcoes = {"1", "2", "3"};
  for (int i = 0; i < opcoes.size(); ++i)
    if (texto.compare(opcoes[i], Qt::CaseInsensitive) == 0) {
      r = i;
      casou = true;
    }
  return r;
}

// Cuts the date by position: "2016-03-05T10:00:00" gives 5 March 2016, and its own time is
// dropped. A text without digits at those places yields zeros, hence an invalid date and an
// invalid result.
QDateTime DataXMLComHoraAtual(const QString& texto, const QDateTime& agora) {
  return QDateTime(QDate(texto.mid(0, 4).toInt(), texto.mid(5, 2).toInt(), texto.mid(8, 2).toInt()), agora.time());
}

std::optional<DadosNFeItem> retornaNFItensDadosNFe(vd::Connection& c, bool firebird, const TNFItensDadosNFe& k) {
  if (!firebird) return std::nullopt;
  try {
    // While an invoice is written, one read tells whether it has any of these rows at all.
    if (LembraCadastros::ativo() &&
        !umaLinha(c,
                  QStringLiteral("SELECT FIRST 1 NFIDN_CODIGO FROM NFITENSDADOSNFE WHERE NFIDN_EMPRESA = :EMP AND "
                                 "NFIDN_CODIGO = :COD"),
                  {{"EMP", k.Empresa}, {"COD", k.Codigo}}))
      return std::nullopt;
    // All five parts of the key have to match, so an item can have no row even though its invoice
    // has some.
    const auto l = umaLinha(
        c,
        QStringLiteral("SELECT * FROM NFITENSDADOSNFE WHERE NFIDN_EMPRESA = :EMP AND NFIDN_CODIGO = "
                       ":COD AND NFIDN_TIPO = :TIPO AND NFIDN_SEQI = :SEQ AND NFIDN_PRODUTO = :PROD"),
        {{"EMP", k.Empresa}, {"COD", k.Codigo}, {"TIPO", k.Tipo}, {"SEQ", double(k.Seqi)}, {"PROD", k.Produto}});
    if (!l) return std::nullopt;
    DadosNFeItem d;
    d.modBCICMS = l->v("NFIDN_MODBCICMS");
    d.modBCICMSST = l->v("NFIDN_MODBCICMSST");
    d.cstIPIEntrada = l->v("NFIDN_CSTIPIENTRADA");
    d.cstIPISaida = l->v("NFIDN_CSTIPISAIDA");
    d.cstPISSaida = l->v("NFIDN_CSTPISSAIDA");
    d.cstCOFINSSaida = l->v("NFIDN_CSTCOFINSSAIDA");
    d.aliqPISSaida = l->d("NFIDN_ALIQPISSAIDA");
    d.valorPISSaida = l->d("NFIDN_VALORPISSAIDA");
    d.aliqCOFINSSaida = l->d("NFIDN_ALIQCOFINSSAIDA");
    d.valorCOFINSSaida = l->d("NFIDN_VALORCOFINSSAIDA");
    return d;
  } catch (const std::exception& e) {
    funcoes::MensagemSistema(QStringLiteral("Erro na função \"retornaNFItensDadosNFe\" : ") +
                             QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

QString RetornaTabGenericaI(vd::Connection& c, int tabela, int entrada) {
  const auto l = umaLinha(c,
                          QStringLiteral("SELECT TGI_CODIGO, TGI_DESCRICAO FROM TABGENERICAI WHERE TGI_IDTABGENERICA = "
                                         ":IDGENERICA AND TGI_ID = :CODIGO"),
                          {{"IDGENERICA", tabela}, {"CODIGO", entrada}});
  if (!l) return {};
  // The width is a minimum that pads and never cuts: code 5 reads "5" in table 1 and "05" in table
  // 3, while code 10 stays "10" in both.
  const int largura = tabela == 1 || tabela == 2 ? 1 : 2;
  return QString::number(l->v("TGI_CODIGO").toInt()).rightJustified(largura, u'0') + QStringLiteral(" - ") +
         l->s("TGI_DESCRICAO");
}

namespace {
// The parameters read together by the LembraParametros that lives (null otherwise), by code; one without a row
// holds an invalid value.
const QHash<QString, QVariant>* todosParametros = nullptr;
}  // namespace

// A value found in the shared table is returned without touching `c`. A code that was not read in
// advance falls through to the common routines' memory.
std::optional<QString> ParametroNFe(vd::Connection& c, const QString& codigo) {
  if (todosParametros) {
    if (const auto it = todosParametros->constFind(codigo); it != todosParametros->constEnd()) {
      // An invalid value marks a code known to have no row, which spares another query; a code
      // absent from the table has simply not been read in advance.
      if (!it->isValid()) return std::nullopt;
      return it->toString();
    }
  }
  // The same key as the common routines' reader, so both see one remembered value.
  const QVariant v = funcoes::Lembrado(QStringLiteral("PARAMG:") + codigo, [&] {
    const auto rs = c.select(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :C"), {{"C", codigo}});
    return rs.rows.isEmpty() ? QVariant() : rs.rows.first().value(0);
  });
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

LembraParametros::LembraParametros(vd::Connection& c, const QStringList& codigos)
    : antes_(funcoes::contexto().parametros.ligado) {
  // Done before any return below, so remembering is on even when nothing is read in advance.
  funcoes::GuardaParametros(true);
  // With a table already in place, this object's own codes are not fetched together. Those the
  // table lacks are read one by one when asked for, and dono_ stays false so that the destructor
  // leaves the table alone.
  if (todosParametros || codigos.isEmpty()) return;
  // Only the codes asked for: the table holds hundreds, and every row fetched costs the engine as much as a
  // short statement.
  QString sql = QStringLiteral("SELECT PARG_CODIGO, PARG_STATUS FROM PARAMG WHERE PARG_CODIGO IN (");
  vd::Params params;
  // Builds one named placeholder per code; two codes give "IN (:C0, :C1)" with C0 and C1 bound to
  // them.
  for (int i = 0; i < codigos.size(); ++i) {
    const QString nome = QStringLiteral("C%1").arg(i);
    sql += (i ? QStringLiteral(", :") : QStringLiteral(":")) + nome;
    params.set(nome, codigos[i]);
  }
  sql += u')';
  auto todos = std::make_unique<QHash<QString, QVariant>>();
  try {
    for (const QVariantList& l : c.select(sql, params).rows) {
      const QString codigo = l.value(0).toString();
      // The first row of a code wins, as in ParametroNFe, which takes the first row of its query.
      if (!todos->contains(codigo)) todos->insert(codigo, l.value(1));
    }
  } catch (const vd::DbError&) {
    return;  // each parameter is then read by itself
  }
  // Walks the codes asked for and not the rows found, because codes without a row have to be
  // recorded as well.
  for (const QString& codigo : codigos) {
    const auto it = todos->constFind(codigo);
    const QVariant v = it == todos->constEnd() ? QVariant() : *it;
    if (it == todos->constEnd()) todos->insert(codigo, v);  // no row: asked again, it still has none
    // The common routines' readers see the same values.
    funcoes::Lembrado(QStringLiteral("PARAMG:") + codigo, [&] { return v; });
  }
  // Published only once it is complete; until here the unique_ptr would free the table if
  // something threw. From now on the raw pointer owns it, and dono_ makes this object responsible
  // for the delete.
  todosParametros = todos.release();
  dono_ = true;
}

LembraParametros::~LembraParametros() {
  // The pointer has to be cleared along with the delete, since ParametroNFe and the next
  // LembraParametros decide by whether it is null.
  if (dono_) {
    delete todosParametros;
    todosParametros = nullptr;
  }
  // Puts back the state found at construction and not simply "off", so the end of a nested object
  // does not stop the outer one's remembering.
  funcoes::GuardaParametros(antes_);
}

}  // namespace nfevendrino
