/*
 * Turns an order and its instalments into flat tables of ready-to-print values, then prepares a
 * template over them. Small helpers fetch single rows as optionals and read them through t, so a
 * missing company, customer or order leaves blanks on the paper instead of stopping it. Each table
 * is built from a list of column names and rows of values that must agree position by position.
 * The Prepara functions put these tables in a report context, load the template by name and return
 * the prepared report. Instalments come from one ordered query, which fixes their numbering.
 */
#include "riziza/printouts/documentos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/core/format.h"
#include "platform/report/templatefile.h"
#include "riziza/printouts/extensos.h"
#include "riziza/printouts/impressaomodelo.h"

namespace riziza::impressao {

namespace {

// An absent row reads as an empty text, which lets the callers build every cell without testing
// the optional first.
QString t(const std::optional<Row>& r, const char* c) {
  return r ? asText(r->value(QLatin1String(c))) : QString();
}

std::optional<Row> linha(const Database& db, const QString& colunas, const QString& resto, const QVariantMap& p) {
  return db.selectFirst(colunas, resto, p);
}

std::optional<Row> cliente(const Database& db, const QString& codigo) {
  return linha(db, QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
               {{QStringLiteral("C"), codigo}});
}

// CLICOM is keyed by the same customer code as CLIENTE and supplies the CLI_COB columns; a
// customer without a row there gets empty billing cells.
std::optional<Row> cobranca(const Database& db, const QString& codigo) {
  return linha(db, QStringLiteral("*"), QStringLiteral("FROM CLICOM WHERE CLI_CODIGO = :C"),
               {{QStringLiteral("C"), codigo}});
}

std::optional<Row> empresaDe(const Database& db, const QString& empresa) {
  return linha(db, QStringLiteral("*"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
               {{QStringLiteral("E"), empresa}});
}

std::optional<Row> pedidoDe(const Database& db, const QString& empresa, const QString& pedido) {
  return linha(db, QStringLiteral("*"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"),
               {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), pedido}});
}

// The sort order is what gives an instalment its number, since the callers count rows as they
// come. PEDVV_DOCTO settles the order of instalments due on the same day.
std::vector<Row> parcelas(const Database& db, const QString& empresa, const QString& pedido) {
  return db.select(QStringLiteral("SELECT * FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :N "
                                  "ORDER BY PEDVV_VENCDATA, PEDVV_DOCTO"),
                   {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), pedido}});
}

QString data(const QVariant& v) {
  return asDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}

// A factor for multiplying amounts. A missing order or a stored 0 becomes 1, because multiplying
// by 0 would wipe out the amount.
double correcao(const std::optional<Row>& pedido) {
  const double c = pedido ? pedido->value(QStringLiteral("PEDV_CORRECAO")).toDouble() : 0;
  return c == 0 ? 1 : c;
}

// "CPF: 123.456.789-01" for a person, "CGC :12.345.678/0001-90" for a company.
QString documento(const std::optional<Row>& c) {
  // The positions assume bare digits. QString::mid gives an empty text past the end, so a short or
  // missing number still prints the punctuation.
  const QString d = t(c, "CLI_CGCCPF");
  // Only "F" selects the personal form; any other type, or no customer row, takes the company form
  // below. identidade splits on the same test, so the two labels agree.
  if (t(c, "CLI_TIPOCGCCPF") == u"F")
    return QStringLiteral("CPF: ") + d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
  return QStringLiteral("CGC :") + d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' +
         d.mid(12, 2);
}

QString identidade(const std::optional<Row>& c) {
  return (t(c, "CLI_TIPOCGCCPF") == u"F" ? QStringLiteral("RG: ") : QStringLiteral("IE :")) + t(c, "CLI_IE");
}

// The company's and the customer's columns every document shows, prefixed by table.
const char* const kEmpresa[] = {"EMP_DESCRICAO", "EMP_RAZAO",  "EMP_ENDERECO", "EMP_NUMERO", "EMP_BAIRRO",
                                "EMP_CIDADE",    "EMP_ESTADO", "EMP_CEP",      "EMP_CGC"};
const char* const kCliente[] = {"CLI_CODIGO", "CLI_RAZAO",  "CLI_ENDERECO", "CLI_NUMERO",
                                "CLI_BAIRRO", "CLI_CIDADE", "CLI_ESTADO",   "CLI_CEP"};
const char* const kCobranca[] = {"CLI_COBENDERECO", "CLI_COBMUNICIPIO", "CLI_COBESTADO", "CLI_COBCEP"};

// Taking the array by reference lets N be deduced from the list. For each list, colunas and
// valores must be called at the same place in the sequence, or cells end up under the wrong names.
template <size_t N>
void colunas(QStringList& nomes, const char* const (&lista)[N]) {
  for (const char* c : lista) nomes << QString::fromLatin1(c);
}
template <size_t N>
void valores(QVariantList& v, const std::optional<Row>& r, const char* const (&lista)[N]) {
  // Adds a cell for each name even when the row is missing, so the values stay aligned with the
  // columns.
  for (const char* c : lista) v << t(r, c);
}

QString aceite(const std::optional<Row>& emp) {
  return QStringLiteral(
             "Reconheço a exatidão desta DUPLICATA DE VENDA MERCANTIL COM PAGAMENTO PARCELADO, na importância "
             "acima, que pagarei a ") +
         t(emp, "EMP_RAZAO") + QStringLiteral(", ou a sua ordem na praça e vencimentos indicados.");
}

// The issuer's logo into the template's logo box (the first image object of its first band).
void poeLogo(vd::report::Template& m, const QString& pastaBanco) {
  // A path that is empty or cannot be loaded leaves imagem null.
  const QString logo = LogoDocumentos(pastaBanco);
  QImage imagem;
  if (!logo.isEmpty()) imagem.load(logo);
  for (auto& b : m.bands)
    for (auto& o : b.objects)
      if (o.kind == vd::report::ObjectKind::Image) {
        // Assigned even when imagem is null, so without a logo any picture stored in the
        // template's box is cleared. The return leaves later image objects untouched.
        o.image = imagem;
        return;
      }
}

}  // namespace

QString LogoDocumentos(const QString& pastaBanco) {
  // The order of the list is the priority. Existence alone decides: with both LOGOREL.JPG and
  // LOGOREL.BMP present the first is returned, without a check that it can be read.
  for (const char* nome : {"LOGOREL.JPG", "LOGOREL.BMP", "LOGOREL.JPEG", "LOGOREL.ICO", "LOGOREL.EMF", "LOGOREL.WMF"}) {
    const QString caminho = QDir(pastaBanco).filePath(QString::fromLatin1(nome));
    if (QFileInfo::exists(caminho)) return caminho;
  }
  return {};
}

std::shared_ptr<vd::report::TableData> ParcelasDocumento(const Database& db, const QString& empresa,
                                                         const QString& pedido) {
  const auto emp = empresaDe(db, empresa);
  const auto ped = pedidoDe(db, empresa, pedido);
  // These thirteen names match, in order, the thirteen values that start each row in the loop
  // below; a column added here needs its value at the same place there.
  QStringList nomes{QStringLiteral("CONTRATO"),    QStringLiteral("PARCELA"),         QStringLiteral("PEDVV_VENCDATA"),
                    QStringLiteral("PEDVV_VALOR"), QStringLiteral("PEDVV_DOCTO"),     QStringLiteral("EMITENTE"),
                    QStringLiteral("CLIENTE"),     QStringLiteral("EXTENSO"),         QStringLiteral("DOCUMENTO"),
                    QStringLiteral("IDENTIDADE"),  QStringLiteral("PEDV_NOTAFISCAL"), QStringLiteral("PEDV_DATA"),
                    QStringLiteral("ACEITE")};
  colunas(nomes, kEmpresa);
  colunas(nomes, kCliente);
  colunas(nomes, kCobranca);
  auto tabela = std::make_shared<vd::report::TableData>(nomes);
  const auto linhas = parcelas(db, empresa, pedido);
  const QString nota = t(ped, "PEDV_NOTAFISCAL");
  const QString emitente = t(emp, "EMP_DESCRICAO") + QStringLiteral(" - ") + t(emp, "EMP_ENDERECO") +
                           QStringLiteral(", ") + t(emp, "EMP_NUMERO") + QStringLiteral(" - ") + t(emp, "EMP_CIDADE") +
                           u'-' + t(emp, "EMP_ESTADO");
  int n = 0;
  for (const Row& p : linhas) {
    ++n;
    // The customer is read from the instalment and not from the order, so the leaves of one order
    // can carry different customers.
    const auto cli = cliente(db, asText(p.value(QStringLiteral("PEDVV_CLIENTE"))));
    const double valor = p.value(QStringLiteral("PEDVV_VALOR")).toDouble();
    // PEDVV_VALOR keeps the stored amount while the words use the corrected one: 200.00 with a
    // correction of 1.05 shows 200 in the column and the words for 210.00. The three lines of 80
    // are joined into one text of 240 characters, its free end filled with " #". Extenso throws
    // std::out_of_range for a negative amount; nothing here catches it, so one such instalment
    // ends the whole table.
    QVariantList v{
        (nota.isEmpty() ? QStringLiteral("*") : QString()) + asText(p.value(QStringLiteral("PEDVV_NUMEROPED"))),
        QString::number(n) + u'/' + QString::number(linhas.size()),
        data(p.value(QStringLiteral("PEDVV_VENCDATA"))),
        valor,
        asText(p.value(QStringLiteral("PEDVV_DOCTO"))),
        emitente,
        t(cli, "CLI_CODIGO") + QStringLiteral(" - ") + t(cli, "CLI_RAZAO"),
        extensos::ExtensoEmLinhas({}, valor * correcao(ped), {}, 3, 80, QStringLiteral(" #"), 3).join(QString()),
        documento(cli),
        identidade(cli),
        nota,
        ped ? data(ped->value(QStringLiteral("PEDV_DATA"))) : QString(),
        aceite(emp)};
    // Same sequence as the three colunas calls above.
    valores(v, emp, kEmpresa);
    valores(v, cli, kCliente);
    valores(v, cobranca(db, t(cli, "CLI_CODIGO")), kCobranca);
    tabela->addRow(v);
  }
  return tabela;
}

std::shared_ptr<vd::report::TableData> DuplicataPadrao(const Database& db, const QString& empresa,
                                                       const QString& pedido) {
  // One row is built whatever is found: an order that doesn't exist gives a row of blanks and
  // fixed texts, not an empty table. Unlike the leaves, it shows the customer of the order itself.
  const auto emp = empresaDe(db, empresa);
  const auto ped = pedidoDe(db, empresa, pedido);
  const auto cli = cliente(db, t(ped, "PEDV_CLIENTE"));
  QStringList nomes{QStringLiteral("PEDV_NUMERO"), QStringLiteral("PEDV_DATA"), QStringLiteral("NOTA"),
                    QStringLiteral("TOTAL"), QStringLiteral("ACEITE")};
  // Adds Parcela1, Data1, Valor1 up to Parcela6, Data6, Valor6, eighteen columns that the cells
  // below fill in the same order.
  for (int k = 1; k <= 6; ++k)
    nomes << QStringLiteral("Parcela%1").arg(k) << QStringLiteral("Data%1").arg(k) << QStringLiteral("Valor%1").arg(k);
  colunas(nomes, kEmpresa);
  colunas(nomes, kCliente);
  colunas(nomes, kCobranca);
  const auto linhas = parcelas(db, empresa, pedido);
  double total = 0;
  QStringList celulas;
  for (size_t k = 0; k < 6; ++k) {
    // Unused places of the grid still get three empty cells, since the company's columns that
    // follow depend on a fixed count.
    if (k >= linhas.size()) {
      celulas << QString() << QString() << QString();
      continue;
    }
    const Row& p = linhas[k];
    // The second number counts all instalments, also those that don't fit the grid: with eight of
    // them the cells run from "Parcela 1/8" to "Parcela 6/8".
    celulas << QStringLiteral("Parcela %1/%2").arg(k + 1).arg(linhas.size())
            << data(p.value(QStringLiteral("PEDVV_VENCDATA")))
            << vd::formatFloat(u"0.00", p.value(QStringLiteral("PEDVV_VALOR")).toDouble());
  }
  // Sums the whole list and not just the six shown, using the stored amounts without the order's
  // correction.
  for (const Row& p : linhas) total += p.value(QStringLiteral("PEDVV_VALOR")).toDouble();
  const QString nota = t(ped, "PEDV_NOTAFISCAL");
  QVariantList v{t(ped, "PEDV_NUMERO"), ped ? data(ped->value(QStringLiteral("PEDV_DATA"))) : QString(),
                 nota.isEmpty() ? QStringLiteral("*") : nota, vd::formatFloat(u",0.00", total), aceite(emp)};
  for (const QString& c : celulas) v << c;
  valores(v, emp, kEmpresa);
  valores(v, cli, kCliente);
  valores(v, cobranca(db, t(cli, "CLI_CODIGO")), kCobranca);
  auto tabela = std::make_shared<vd::report::TableData>(nomes);
  tabela->addRow(v);
  return tabela;
}

vd::report::PreparedReport PreparaDocumento(const Database& db, Documento doc, const QString& empresa,
                                            const QString& pedido, const QString& pastaBanco, bool folhasNaDuplicata) {
  vd::report::ReportContext ctx;
  // Added for each kind of document, the standard duplicate included, which has its own one-row
  // table besides.
  ctx.addDataset(QStringLiteral("PARCELAS"), ParcelasDocumento(db, empresa, pedido));
  QString nome;
  switch (doc) {
    case Documento::Carne:
      nome = QStringLiteral("CarneB.fr3");
      break;
    case Documento::DuplicataPadrao:
      nome = QStringLiteral("DuplicataPadraoB.fr3");
      ctx.addDataset(QStringLiteral("DUPLICATA"), DuplicataPadrao(db, empresa, pedido));
      // Tells the template whether to print the leaves; the PARCELAS rows are there in both cases.
      ctx.setVariable(QStringLiteral("FOLHAS"), folhasNaDuplicata);
      break;
    case Documento::DuplicataBanco:
      nome = QStringLiteral("DuplicataBancoB.fr3");
      break;
  }
  vd::report::Template m = vd::report::loadTemplate(CaminhoModelo(nome));
  // The logo must go in after the template is loaded and before it is prepared. The booklet is
  // left as its template has it.
  if (doc != Documento::Carne) poeLogo(m, pastaBanco);
  return vd::report::prepare(m, ctx);
}

QString FoneCarneCompleto(const QString& fone) {
  // Cuts at fixed positions, two, four and four characters, so the number must come as bare digits
  // with the area code first.
  return QStringLiteral("( ") + fone.mid(0, 2) + QStringLiteral(" ) ") + fone.mid(2, 4) + QStringLiteral(" - ") +
         fone.mid(6, 4);
}

namespace {

const char* const kCarneEmpresa[] = {"EMP_DESCRICAO", "EMP_CGC", "EMP_CEP", "EMP_CIDADE", "EMP_ESTADO"};
const char* const kCarneCliente[] = {"CLI_CODIGO", "CLI_RAZAO", "CLI_BAIRRO", "CLI_CEP", "CLI_CIDADE", "CLI_ESTADO"};

QString enderecoEmpresa(const std::optional<Row>& emp) {
  return t(emp, "EMP_ENDERECO") + QStringLiteral(" - ") + t(emp, "EMP_BAIRRO");
}
QString enderecoCliente(const std::optional<Row>& cli) {
  return t(cli, "CLI_ENDERECO") + QStringLiteral(", ") + t(cli, "CLI_NUMERO");
}
// "12.345-678" from the eight digits of a postal code.
QString cep(const QString& c) {
  // Any other length, such as a code that already has its punctuation, is returned unchanged.
  return c.size() == 8 ? c.left(2) + u'.' + c.mid(2, 3) + u'-' + c.mid(5) : c;
}

}  // namespace

std::shared_ptr<vd::report::TableData> ParcelasCarneCompleto(const Database& db, const QString& empresa,
                                                             const QString& pedido) {
  const auto emp = empresaDe(db, empresa);
  // The eleven computed columns, in the order of the values in the loop below. CEP holds the
  // punctuated code, while CLI_CEP from kCarneCliente keeps the stored one.
  QStringList nomes{QStringLiteral("PARCELA"),          QStringLiteral("PEDVV_DOCTO"),
                    QStringLiteral("PEDVV_DATALANCTO"), QStringLiteral("PEDVV_VENCDATA"),
                    QStringLiteral("PEDVV_VALOR"),      QStringLiteral("PEDVV_OBSERVA"),
                    QStringLiteral("FONE"),             QStringLiteral("FAX"),
                    QStringLiteral("EMPENDERECO"),      QStringLiteral("CLIENDERECO"),
                    QStringLiteral("CEP")};
  colunas(nomes, kCarneEmpresa);
  colunas(nomes, kCarneCliente);
  auto tabela = std::make_shared<vd::report::TableData>(nomes);
  // The open instalments are collected first because each label needs their final count. Only an
  // exact "N" counts as open; an empty mark leaves the instalment out.
  std::vector<Row> abertas;
  for (const Row& p : parcelas(db, empresa, pedido))
    if (asText(p.value(QStringLiteral("PEDVV_BAIXADOSN"))) == u"N") abertas.push_back(p);
  int n = 0;
  for (const Row& p : abertas) {
    const auto cli = cliente(db, asText(p.value(QStringLiteral("PEDVV_CLIENTE"))));
    // Numbers run over the open instalments alone: with five in the order and two settled, the
    // rows read "1/3", "2/3" and "3/3", whereas ParcelasDocumento would count to five.
    QVariantList v{QStringLiteral("%1/%2").arg(++n).arg(abertas.size()),
                   asText(p.value(QStringLiteral("PEDVV_DOCTO"))),
                   data(p.value(QStringLiteral("PEDVV_DATALANCTO"))),
                   data(p.value(QStringLiteral("PEDVV_VENCDATA"))),
                   p.value(QStringLiteral("PEDVV_VALOR")).toDouble(),
                   asText(p.value(QStringLiteral("PEDVV_OBSERVA"))),
                   FoneCarneCompleto(t(emp, "EMP_TELEFONE")),
                   FoneCarneCompleto(t(emp, "EMP_FAX")),
                   enderecoEmpresa(emp),
                   enderecoCliente(cli),
                   cep(t(cli, "CLI_CEP"))};
    valores(v, emp, kCarneEmpresa);
    valores(v, cli, kCarneCliente);
    tabela->addRow(v);
  }
  return tabela;
}

vd::report::PreparedReport PreparaCarneCompleto(const Database& db, const QString& empresa, const QString& pedido,
                                                bool capa) {
  const auto emp = empresaDe(db, empresa);
  // The cover shows the customer of the first open instalment (the order's when none is open).
  const auto primeira = db.selectFirst(
      QStringLiteral("PEDVV_CLIENTE"),
      QStringLiteral("FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :N AND PEDVV_BAIXADOSN = 'N' "
                     "ORDER BY PEDVV_VENCDATA, PEDVV_DOCTO"),
      {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), pedido}});
  // The query above filters and sorts as ParcelasCarneCompleto does, so the cover names the same
  // customer as the first leaf. The order is read only when no instalment is open.
  const auto cli = cliente(db, primeira ? t(primeira, "PEDVV_CLIENTE") : t(pedidoDe(db, empresa, pedido), "PEDV_CLIENTE"));
  QStringList nomes{QStringLiteral("CLIENDERECO"), QStringLiteral("EMPENDERECO"), QStringLiteral("EMPFONECIDADE"),
                    QStringLiteral("EMPDOCUMENTOS"), QStringLiteral("EMP_DESCRICAO")};
  colunas(nomes, kCarneCliente);
  QVariantList v{enderecoCliente(cli), enderecoEmpresa(emp),
                 t(emp, "EMP_TELEFONE") + QStringLiteral(" - ") + t(emp, "EMP_CIDADE") + QStringLiteral(" - ") +
                     t(emp, "EMP_ESTADO"),
                 QStringLiteral("CNPJ: ") + t(emp, "EMP_CGC") + QStringLiteral("  -  IE: ") + t(emp, "EMP_INSCRICAO"),
                 t(emp, "EMP_DESCRICAO")};
  valores(v, cli, kCarneCliente);
  // The cover is a table of exactly one row, built even when the customer or company is missing.
  auto capaDados = std::make_shared<vd::report::TableData>(nomes);
  capaDados->addRow(v);
  vd::report::ReportContext ctx;
  ctx.addDataset(QStringLiteral("CAPA"), capaDados);
  ctx.addDataset(QStringLiteral("CARNE"), ParcelasCarneCompleto(db, empresa, pedido));
  // The CAPA data is supplied in either case; this variable is what tells the template whether to
  // show the cover.
  ctx.setVariable(QStringLiteral("COMCAPA"), capa);
  return vd::report::prepare(vd::report::loadTemplate(CaminhoModelo(QStringLiteral("CarneCompleto.fr3"))), ctx);
}

// The parameters data and cliente are ready texts and hide the helper functions of the same names
// inside this body.
vd::report::PreparedReport PreparaRecibo(const Database& db, const QString& empresa, const QString& data,
                                         const QString& cliente, double valor, int copias) {
  const auto emp = empresaDe(db, empresa);
  // One row stands for a pair of copies, so an odd number rounds up: 2 copies give one row, 3 give
  // two rows, and 0 gives an empty table.
  auto tabela = std::make_shared<vd::report::TableData>(
      QStringList{QStringLiteral("EMP_RAZAO"), QStringLiteral("EMP_DESCRICAO"), QStringLiteral("DATA"),
                  QStringLiteral("CLIENTE"), QStringLiteral("VALOR")});
  // Two copies side by side on each page.
  for (int k = 0; k < copias; k += 2)
    tabela->addRow({t(emp, "EMP_RAZAO"), t(emp, "EMP_DESCRICAO"), data, cliente, vd::formatFloat(u"0.00", valor)});
  vd::report::ReportContext ctx;
  ctx.addDataset(QStringLiteral("RECIBO"), tabela);
  return vd::report::prepare(vd::report::loadTemplate(CaminhoModelo(QStringLiteral("ReciboB.fr3"))), ctx);
}

}  // namespace riziza::impressao
