// The prints through report templates over an order of the template database: the report data, the
// order's work rows and totals, and the "Razão", delivery-address and pet-shop prints as PDFs.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "platform/report/expression.h"
#include "platform/report/templatefile.h"
#include "riziza/printouts/auxrazao.h"
#include "riziza/printouts/impressaomodelo.h"
#include "riziza/printouts/pedidopdf.h"
#include "riziza/tests/fixture.h"

namespace riziza::impressao {
namespace {

using teste::Instalacao;

// Runs a command-line tool to its end, waiting at most 60 seconds, and returns what it wrote to
// standard output, read as UTF-8. Neither the exit code nor standard error is looked at, so a tool
// that cannot be started or finds no input gives an empty string; the callers' checks for expected
// text or page counts are what turn that into a failure.
QString rodar(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}
// "-layout" keeps the words in their place on the page, so texts of one line stay together and
// phrases can be searched for as printed; the final "-" sends the result to standard output, where
// rodar picks it up.
QString textoPdf(const QString& pdf) {
  return rodar(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs});
}
// Returns -1 when pdfinfo reports no page count, for instance because the PDF was not written, so
// a missing file can never equal an expected number of sheets.
int paginasPdf(const QString& pdf) {
  const auto m = QRegularExpression(u"Pages:\\s+(\\d+)"_qs).match(rodar(u"pdfinfo"_qs, {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One line of an order. `unit` is the price sold at and `tabela` the list price; when `unit` is
// lower, the difference can show up as a discount. A negative `qtde` is a return. `deposito` is
// "N" unless given, and "S" sends the item to the separate deposit print as well. The strings are
// borrowed pointers, so whatever they point to must live until the order is written.
struct Item {
  const char* produto;
  double qtde, unit, tabela;
  const char* deposito = "N";
};

// Order 000042 of company 01 for customer 000123; products 0000001..n with group 01 and supplier 000010.
void escrevePedido(Database& db, const std::vector<Item>& itens, double desconto = 0, const QString& obs = {}) {
  // Customer, group, supplier, order, products and items go in as one transaction. The customer
  // and the order have fixed codes, so this is meant to be called once per Instalacao.
  db.transaction([&] {
    db.insere(u"CLIENTE"_qs, {{u"CLI_CODIGO"_qs, u"000123"_qs},
                              {u"CLI_RAZAO"_qs, u"MARIA DAS DORES"_qs},
                              {u"CLI_CGCCPF"_qs, u"12345678901"_qs},
                              {u"CLI_TELEFONE"_qs, u"1133334444"_qs},
                              {u"CLI_CELULAR"_qs, u"11999998888"_qs},
                              {u"CLI_ENDERECO"_qs, u"RUA DAS FLORES"_qs},
                              {u"CLI_NUMERO"_qs, u"12"_qs},
                              {u"CLI_BAIRRO"_qs, u"CENTRO"_qs},
                              {u"CLI_CIDADE"_qs, u"SANTOS"_qs},
                              {u"CLI_ESTADO"_qs, u"SP"_qs},
                              {u"CLI_CEP"_qs, u"11010020"_qs}});
    db.insere(u"GRUPO"_qs, {{u"GRU_CODIGO"_qs, u"01"_qs}, {u"GRU_DESCRICAO"_qs, u"RAÇÕES"_qs}});
    db.insere(u"FORNECE"_qs, {{u"FOR_CODIGO"_qs, u"000010"_qs}, {u"FOR_RAZAO"_qs, u"FÁBRICA DE RAÇÃO"_qs}});
    // `desconto` is stored with its sign: a negative value lowers the amount to pay. With -5, an
    // order of 30,00 prints "Desconto: 5,00" and a total of 25,00.
    db.insere(u"PEDIVE"_qs, {{u"PEDV_EMPRESA"_qs, u"01"_qs},
                             {u"PEDV_NUMERO"_qs, u"000042"_qs},
                             {u"PEDV_CLIENTE"_qs, u"000123"_qs},
                             {u"PEDV_DATA"_qs, Instalacao::hoje()},
                             {u"PEDV_VLRDESCONTO"_qs, desconto},
                             {u"PEDV_CORRECAO"_qs, 1.0},
                             {u"PEDV_NF"_qs, u"False"_qs},
                             {u"PEDV_OBS"_qs, obs},
                             {u"PEDV_REPRESENTANTE"_qs, u"0001"_qs}});
    // Numbers the items from 1 and serves as both PEDVI_SEQUENCIA and PEDVI_ORDEM, so the rows
    // follow the order of the list passed in.
    int seq = 0;
    for (const Item& i : itens) {
      ++seq;
      const QString pro = QString::fromLatin1(i.produto);
      // The product is added on its first appearance, so a list may repeat a code on several lines
      // without a second PRODUTO row. The weight of 2.5 given to each product is what the weight
      // check on the returned item builds on.
      if (db.select(u"SELECT 1 FROM PRODUTO WHERE PRO_EMPRESA = '01' AND PRO_CODIGO = :P"_qs, {{u"P"_qs, pro}}).empty())
        db.insere(u"PRODUTO"_qs, {{u"PRO_EMPRESA"_qs, u"01"_qs},
                                  {u"PRO_CODIGO"_qs, pro},
                                  {u"PRO_DESCRICAO"_qs, u"RAÇÃO PREMIUM "_qs + pro},
                                  {u"PRO_UNIDADE"_qs, u"UN"_qs},
                                  {u"PRO_GRUPO"_qs, u"01"_qs},
                                  {u"PRO_PESO"_qs, 2.5},
                                  {u"PRO_FABRICANTE"_qs, u"000010"_qs},
                                  {u"PRO_CODIGOBARRA"_qs, u"789"_qs + pro}});
      // The row total uses the sold price and not the list price: 3 at 8 with a list price of 10
      // is stored as 24, and a return of 1 at 5 as -5.
      db.insere(u"PEDIVEI"_qs, {{u"PEDVI_EMPRESA"_qs, u"01"_qs},
                                {u"PEDVI_NUMEROPED"_qs, u"000042"_qs},
                                {u"PEDVI_PRODUTO"_qs, pro},
                                {u"PEDVI_SEQUENCIA"_qs, seq},
                                {u"PEDVI_ORDEM"_qs, seq},
                                {u"PEDVI_QTDE"_qs, i.qtde},
                                {u"PEDVI_VALORUNIT"_qs, i.unit},
                                {u"PEDVI_VALORTABELA"_qs, i.tabela},
                                {u"PEDVI_VALORTOTAL"_qs, i.qtde * i.unit},
                                {u"PEDVI_DEPOSITO"_qs, QString::fromLatin1(i.deposito)},
                                {u"PEDVI_CODIGOBARRA"_qs, u"789"_qs + pro}});
    }
  });
}

// Builds n lines of one unit at 10, sold at the list price, with codes "0000001" upwards, so the
// order adds up to n * 10 with no discount from its items. Item holds bare pointers, so the codes
// are kept in a static vector that outlives the call. The next call clears that vector, which
// makes the pointers of an earlier result invalid: use a result before asking for another.
std::vector<Item> itens(int n) {
  std::vector<Item> v;
  static std::vector<QByteArray> codigos;
  codigos.clear();
  for (int i = 1; i <= n; ++i) codigos.push_back(QByteArray::number(i).rightJustified(7, '0'));
  for (int i = 0; i < n; ++i) v.push_back({codigos[size_t(i)].constData(), 1, 10, 10});
  return v;
}

// Context for a print that goes to the PDF file `pdf` instead of a printer or preview. It keeps a
// pointer to the installation's database, so `inst` must outlive it. `hoje` is a fixed date, which
// lets the tests compare whole log texts such as "ocorrida em 10/03/2026". When a further report
// is printed through the same context, it lands beside the first with "-2" added to the name.
ContextoImpressao contexto(Instalacao& inst, const QString& pdf) {
  ContextoImpressao c;
  c.db = &inst.db();
  c.empresa = u"01"_qs;
  c.usuario = u"ANA"_qs;
  c.pastaPrograma = inst.pasta();
  c.saida = {SaidaRelatorio::Modo::Pdf, pdf};
  c.hoje = u"10/03/2026"_qs;
  return c;
}

TEST(ModelosRelatorio, WorkRowsSplitTablePriceAndDiscountAndAddUpTheTotals) {
  Instalacao inst;
  // One row for each price case: sold below the list price (8 against 10), sold above it (12
  // against 10), and a return at the list price. The order itself carries a discount of 4.
  escrevePedido(inst.db(), {{"0000001", 3, 8, 10}, {"0000002", 1, 12, 10}, {"0000003", -1, 5, 5}}, -4);
  const auto cobra = inst.db()
                         .select(u"SELECT COB_CODIGO FROM COBRA WHERE COB_DESCRICAO = 'DINHEIRO'"_qs)
                         .at(0)
                         .value(u"COB_CODIGO"_qs);
  // Gives the payment type a correction factor of 1.1, so the instalment of 100 inserted next has
  // to come out as 110 in VGVENCIMENTOS.
  inst.db().exec(u"UPDATE COBRA SET COB_CORRIGE = 'True', COB_VALORCORRECAO = 1.1 WHERE COB_CODIGO = :C"_qs,
                 {{u"C"_qs, cobra}});
  inst.db().insere(u"PEDIVEV"_qs, {{u"PEDVV_EMPRESA"_qs, u"01"_qs},
                                   {u"PEDVV_NUMEROPED"_qs, u"000042"_qs},
                                   {u"PEDVV_DOCTO"_qs, u"0000421"_qs},
                                   {u"PEDVV_COBRANCA"_qs, cobra},
                                   {u"PEDVV_VALOR"_qs, 100.0}});
  inst.parametro(u"4.18.113"_qs, u"Sim"_qs);  // IPI on, but the order is not for an invoice

  // The template's name decides how prices are shown. For "Pedido.fr3" the first row shows the
  // list price 10, a discount of (10 - 8) * 3 = 6 and the net price 8; the second, sold above the
  // list, shows 12 with no discount. For "PedidoA4Calvora.fr3" the sold price stands alone with
  // the other two columns at zero, so VGDESC holds just the order's own 4.
  const struct {
    const char* modelo;
    std::vector<std::vector<double>> linhas;  // VLRUNIT, DESCONTO, VLRLIQUIDO per row
    double desc;
  } casos[] = {
      {"Pedido.fr3", {{10, 6, 8}, {12, 0, 12}, {5, 0, 5}}, 2},  // |-4 + 6|
      {"PedidoA4Calvora.fr3", {{8, 0, 0}, {12, 0, 0}, {5, 0, 0}}, 4},
  };
  // Each template gets its own DadosRelatorio, so rows and totals from one pass cannot be mistaken
  // for those of the next.
  for (const auto& c : casos) {
    DadosRelatorio dados(inst.db(), u"01"_qs, u"000042"_qs);
    GeraAuxRazao(inst.db(), dados, {QString::fromLatin1(c.modelo), u"Cupom"_qs, u"ANA"_qs, u"Liberação: 0007"_qs});
    const auto* t = dados.tabela(u"FRRAZAO"_qs);
    // An ASSERT, because the checks below read rows 0 to 2 and mean nothing if one is missing.
    ASSERT_EQ(t->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
      EXPECT_DOUBLE_EQ(t->value(r, u"AUX_VLRUNIT"_qs).toDouble(), c.linhas[size_t(r)][0]) << c.modelo << r;
      EXPECT_DOUBLE_EQ(t->value(r, u"AUX_DESCONTO"_qs).toDouble(), c.linhas[size_t(r)][1]) << c.modelo << r;
      EXPECT_DOUBLE_EQ(t->value(r, u"AUX_VLRLIQUIDO"_qs).toDouble(), c.linhas[size_t(r)][2]) << c.modelo << r;
    }
    EXPECT_EQ(t->value(0, u"AUX_DESCGRUPO"_qs).toString(), u"RAÇÕES"_qs);
    EXPECT_EQ(t->value(0, u"AUX_FORNECEDOR"_qs).toString(), u"FÁBRICA DE RAÇÃO"_qs);
    // The negative quantity marks the row as a return and carries over to the weight: -1 * 2.5 =
    // -2.5. Rows with a positive quantity leave the mark empty.
    EXPECT_EQ(t->value(2, u"AUX_DEVOLUCAO"_qs).toString(), u"DEVOLUÇÃO"_qs);
    EXPECT_DOUBLE_EQ(t->value(2, u"AUX_PROPESO"_qs).toDouble(), -2.5);
    EXPECT_EQ(t->value(0, u"AUX_DEVOLUCAO"_qs).toString(), QString());
    EXPECT_DOUBLE_EQ(dados.valores.valor(u"VGDESC"_qs).toDouble(), c.desc) << c.modelo;
    EXPECT_DOUBLE_EQ(dados.valores.valor(u"VGQTDE"_qs).toDouble(), 3);
    EXPECT_DOUBLE_EQ(dados.valores.valor(u"VGIPI"_qs).toDouble(), 0);
    // Compared with a tolerance because 1.1 has no exact binary form, so 100 * 1.1 is not exactly
    // 110.
    EXPECT_NEAR(dados.valores.valor(u"VGVENCIMENTOS"_qs).toDouble(), 110, 1e-9);
  }
  DadosRelatorio dados(inst.db(), u"01"_qs, u"000042"_qs);
  GeraAuxRazao(inst.db(), dados, {u"Pedido.fr3"_qs, u"Cupom"_qs, u"ANA"_qs, u"Liberação: 0007"_qs});
  // The total is taken at the prices shown, before discounts: 3 * 10 + 1 * 12 - 1 * 5 = 37. The
  // return is subtracted.
  EXPECT_DOUBLE_EQ(dados.valores.valor(u"VGTOTAL"_qs).toDouble(), 30 + 12 - 5);
  EXPECT_EQ(dados.valores.valor(u"CLICPFCNPJ"_qs).toString(), u"123.456.789-01"_qs);
  EXPECT_EQ(dados.valores.valor(u"End_Num_Bairro"_qs).toString(), u"RUA DAS FLORES, 12 - CENTRO"_qs);
  EXPECT_EQ(dados.valores.valor(u"Cid_UF_CEP"_qs).toString(), u"SANTOS/SP - 11.010-020"_qs);
  EXPECT_EQ(dados.valores.valor(u"RESPONSAVELLIBERACAO"_qs).toString(), u"Liberação: 0007"_qs);
}

// Evaluates the names a template can use without running GeraAuxRazao, so the two totals are
// defined by hand and CLICPFCNPJ, which that step fills in, prints as empty text.
TEST(ModelosRelatorio, VariablesAndFunctionsOfTheTemplates) {
  Instalacao inst;
  escrevePedido(inst.db(), {{"0000001", 1, 10, 10}});
  DadosRelatorio dados(inst.db(), u"01"_qs, u"000042"_qs);
  dados.valores.define(u"VGTOTAL"_qs, 100.0);
  dados.valores.define(u"VGDESC"_qs, 10.0);
  // The template declares its own "vgtotal" without a value. That declaration hides the defined
  // 100, whatever the case of the letters, so [vgtotal] prints nothing, while VGTOTALIQ still
  // works from the defined values: 100 - 10 = 90,00. The number format leaves text alone, which is
  // why the order number keeps its leading zeros.
  const auto t = vd::report::parseTemplate(R"(<report format="1"><variables><variable name="vgtotal"/></variables>
    <band kind="summary" height="5"><text format=",0.00">[VGTOTALIQ]|[vgtotal]|[VGIPI]|[CLICPFCNPJ]|[PEDIDO]|[VgPedvDependente]|[VALORPOREXTENSO(121.35)]|[tiraacento('Ação º')]|[FX_CLIENTE.CLI_RAZAO]|[FX_REPRESE.REP_NOME]</text></band></report>)",
                                           u"t"_qs);
  EXPECT_EQ(
      vd::report::prepare(t, dados.contexto()).texts(),
      QStringList{
          u"90,00||0,00||000042|MARIA DAS DORES|cento e vinte e um reais e trinta e cinco centavos|Acao o|MARIA DAS DORES|JOÃO VENDEDOR"_qs});

  // The accent table covers both cases of the letters and turns "º" into "o", but "ª" is left as
  // it is, as the last pair shows.
  const struct {
    const char16_t *de, *para;
  } acentos[] = {{u"ÇÃÂÁÀÊÉÈÎÌÍÕÔÓÒÖÛÚÙÜÑ", u"CAAAAEEEIIIOOOOOUUUUN"},
                 {u"çãâáàêéèîìíõôóòöûúùüñº", u"caaaaeeeiiiooooouuuuno"},
                 {u"Sabão & Cia. 1ª", u"Sabao & Cia. 1ª"}};
  for (const auto& a : acentos) EXPECT_EQ(TiraAcentoRelatorio(QString::fromUtf16(a.de)), QString::fromUtf16(a.para));
  // The number of digits picks the mask: 11 for a CPF, 14 for a CNPJ. Any other length tried here,
  // such as 13 digits or none, gives an empty string and not the bare digits.
  const struct {
    const char16_t *doc, *mascara;
  } docs[] = {{u"12345678901", u"123.456.789-01"},
              {u"12345678000199", u"12.345.678/0001-99"},
              {u"1234567890123", u""},
              {u"", u""}};
  for (const auto& d : docs) EXPECT_EQ(MascaraCpfCnpj(QString::fromUtf16(d.doc)), QString::fromUtf16(d.mascara));
}

// The second item is marked "S", so it appears twice: in the full order and alone in a second PDF.
// The first item is the one sold below its list price, which yields the discount of 6,00.
TEST(ModelosRelatorio, RazaoPrintsTheOrderThenItsDepositItems) {
  Instalacao inst;
  escrevePedido(inst.db(), {{"0000001", 3, 8, 10}, {"0000002", 2, 15, 15, "S"}, {"0000003", 1, 7, 7}}, 0,
                u"Entregar à tarde"_qs);
  QTemporaryDir dir;
  auto ctx = contexto(inst, dir.filePath(u"razao.pdf"_qs));
  QStringList logs;
  ctx.registraLog = [&](const QString& p, const QString& c, const QString& t) { logs << p + u'|' + c + u'|' + t; };

  // The report manager must be "FAST".
  teste::aviso(*inst.dialogos,
               u"Atenção! O Parâmetro 4.18.244 está configurado como \"QUICK\", para impressão deste tipo de "
               "relatório \"Razão\", configure este parâmetro como \"FAST\". O pedido não será impresso!"_qs);
  // The parameter has not been set to "FAST" yet, so the call must show the notice queued above
  // and stop before it writes a file or a log entry.
  ImprimePedidoRazao(ctx, u"000042"_qs, {u"PedidoRazao.fr3"_qs, u"Cupom"_qs, u"ANA"_qs, QString()});
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"razao.pdf"_qs)));
  EXPECT_TRUE(logs.isEmpty());

  inst.parametro(u"4.18.244"_qs, u"FAST"_qs);
  ImprimePedidoRazao(ctx, u"000042"_qs, {u"PedidoRazao.fr3"_qs, u"Cupom"_qs, u"ANA"_qs, QString()});
  EXPECT_EQ(logs,
            QStringList{u"000042|000123|Impressão de Pedido Razão 000042 Cliente 000123 ocorrida em 10/03/2026"_qs});
  const QString texto = textoPdf(dir.filePath(u"razao.pdf"_qs));
  // The texts must appear in this order. Each search starts after the place where the previous
  // text was found; starting from -1 makes a missing first text fail too, since indexOf returns -1
  // and that is not greater. Taking the larger position keeps the place after a miss, so one
  // absent text does not disturb the checks that follow. The amounts are 3 * 10 + 2 * 15 + 7 = 67,
  // less 6, which leaves 61.
  qsizetype ultimo = -1;
  for (const QString& esperado :
       {u"LOJA CENTRO"_qs, u"Pedido 000042"_qs, u"MARIA DAS DORES"_qs, u"123.456.789-01"_qs,
        u"RACAO PREMIUM 0000001"_qs, u"10,00"_qs, u"6,00"_qs, u"RACAO PREMIUM 0000002"_qs, u"RACAO PREMIUM 0000003"_qs,
        u"Total: 67,00"_qs, u"Desconto: 6,00"_qs, u"Total líquido: 61,00"_qs, u"sessenta e um reais"_qs,
        u"Entregar à tarde"_qs, u"Página 1 de 1"_qs}) {
    const qsizetype em = texto.indexOf(esperado, ultimo + 1);
    EXPECT_GT(em, ultimo) << esperado.toStdString() << "\n" << texto.toStdString();
    ultimo = std::max(ultimo, em);
  }
  // The first check also proves that this PDF exists and was read; without it, the two negative
  // checks would pass on empty text.
  const QString deposito = textoPdf(dir.filePath(u"razao-2.pdf"_qs));
  EXPECT_TRUE(deposito.contains(u"RACAO PREMIUM 0000002"_qs)) << deposito.toStdString();
  EXPECT_FALSE(deposito.contains(u"RACAO PREMIUM 0000001"_qs));
  EXPECT_FALSE(deposito.contains(u"RACAO PREMIUM 0000003"_qs));
}

TEST(ModelosRelatorio, AnInstallationTemplateComesFirstAndADamagedOneIsANotice) {
  Instalacao inst;
  escrevePedido(inst.db(), {{"0000001", 1, 10, 10}});
  inst.parametro(u"4.18.244"_qs, u"FAST"_qs);
  QTemporaryDir dir;
  const auto ctx = contexto(inst, dir.filePath(u"p.pdf"_qs));
  QDir(inst.pasta()).mkpath(u"Relatorios"_qs);
  // Has the same file name as the template used by default, but other content, so the text found
  // in the PDF tells which of the two was printed.
  inst.escreve(
      u"Relatorios/PedidoRazao.fr3"_qs,
      u"<report format=\"1\"><band kind=\"summary\"><text x=\"0\" y=\"0\" width=\"100\" height=\"5\">Modelo da loja [PEDIDO]</text></band></report>"_qs);
  ImprimePedidoRazao(ctx, u"000042"_qs, {});
  EXPECT_TRUE(textoPdf(dir.filePath(u"p.pdf"_qs)).contains(u"Modelo da loja 000042"_qs));

  // The band and the report are never closed, so parsing fails.
  inst.escreve(u"Relatorios/PedidoRazao.fr3"_qs, u"<report format=\"1\"><band kind=\"summary\">"_qs);
  // The expected message is registered before the print that raises it. Only its beginning is
  // compared, up to the file's path, because details of the failure may follow.
  teste::mensagem(*inst.dialogos, [&](const QString& m) {
    EXPECT_TRUE(m.startsWith(u"Modelo de relatório danificado: "_qs + inst.pasta() + u"/Relatorios/PedidoRazao.fr3"_qs))
        << m.toStdString();
  });
  ImprimePedidoRazao(ctx, u"000042"_qs, {});
  // A second successful print would have been written to "p-2.pdf". Its absence shows that a
  // damaged installation template stops the print and is not replaced by another template.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"p-2.pdf"_qs)));
}

// The order is printed twice over. Up to 14 items both copies share one sheet; from 15 on, each
// needs a sheet of its own. The two cases sit on either side of that limit, so a change in row
// height or margins in the template can move it and fail here.
TEST(ModelosRelatorio, DeliveryAddressOrderFitsHalfASheetBelowFifteenItems) {
  const struct {
    int itens;
    int folhas;
  } casos[] = {{14, 1}, {15, 2}};
  for (const auto& c : casos) {
    Instalacao inst;
    escrevePedido(inst.db(), itens(c.itens), 0, u"nota antiga"_qs);
    QTemporaryDir dir;
    const auto ctx = contexto(inst, dir.filePath(u"entrega.pdf"_qs));
    const QString modelo = vd::report::findTemplate(u"PedidoVelmo.fr3"_qs, PastasModelos(inst.pasta()));
    ASSERT_FALSE(modelo.isEmpty());
    // The typed address goes into the print, and an observation made of spaces counts as none
    // given.
    ImprimePedidoEndereco(ctx, modelo, u"000042"_qs, u"Av. Atlântica, 500 - ap 12"_qs, u"   "_qs,
                          {u"PedidoVelmo.fr3"_qs});
    EXPECT_EQ(paginasPdf(dir.filePath(u"entrega.pdf"_qs)), c.folhas) << c.itens;
    const QString texto = textoPdf(dir.filePath(u"entrega.pdf"_qs));
    EXPECT_EQ(texto.count(u"Entrega: Av. Atlântica, 500 - ap 12"_qs), 2) << texto.toStdString();
    EXPECT_EQ(texto.count(u"Obs.: nota antiga"_qs), 2);  // a blank observation leaves the note

    // A real observation replaces the order's note in the database as well as on paper, so
    // PEDV_OBS is read back before the second PDF is checked. The address is left empty this time.
    ImprimePedidoEndereco(ctx, modelo, u"000042"_qs, QString(), u"Portão azul"_qs, {u"PedidoVelmo.fr3"_qs});
    EXPECT_EQ(asText(inst.db()
                         .select(u"SELECT PEDV_OBS FROM PEDIVE WHERE PEDV_NUMERO = '000042'"_qs)
                         .at(0)
                         .value(u"PEDV_OBS"_qs)),
              u"Portão azul"_qs);
    EXPECT_TRUE(textoPdf(dir.filePath(u"entrega-2.pdf"_qs)).contains(u"Obs.: Portão azul"_qs));
  }
}

// An order printed without the preview is kept as "Pedido de Venda <order>.PDF" in the installation's
// "PedidoVendaPDF" folder, the same pages as the print; without that folder the print alone is made, and the
// export itself refuses to create it.
TEST(ModelosRelatorio, AnOrderPrintedWithoutThePreviewIsKeptAsItsPdf) {
  for (const bool comPasta : {true, false}) {
    SCOPED_TRACE(comPasta ? "folder made by the installation" : "no folder");
    Instalacao inst;
    escrevePedido(inst.db(), itens(3), 0, u"nota"_qs);
    // The folder is the switch: its presence alone decides whether a copy is kept, and the print
    // to `dir` must succeed either way.
    if (comPasta) QDir(inst.pasta()).mkdir(u"PedidoVendaPDF"_qs);
    QTemporaryDir dir;
    const auto ctx = contexto(inst, dir.filePath(u"entrega.pdf"_qs));
    const QString modelo = vd::report::findTemplate(u"PedidoVelmo.fr3"_qs, PastasModelos(inst.pasta()));
    ImprimePedidoEndereco(ctx, modelo, u"000042"_qs, u"Rua Um, 1"_qs, QString(), {u"PedidoVelmo.fr3"_qs});
    const QString exportado = inst.arquivo(u"PedidoVendaPDF/Pedido de Venda 000042.PDF"_qs);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"entrega.pdf"_qs)));
    EXPECT_EQ(QFileInfo::exists(exportado), comPasta);
    if (comPasta) {
      // Compares the text of both PDFs and not their bytes, since two files with the same pages
      // can still differ in their internal data.
      EXPECT_EQ(textoPdf(exportado), textoPdf(dir.filePath(u"entrega.pdf"_qs)));
      EXPECT_TRUE(textoPdf(exportado).contains(u"Entrega: Rua Um, 1"_qs));
      EXPECT_EQ(QDir(inst.arquivo(u"PedidoVendaPDF"_qs)).entryList(QDir::Files).size(), 1);
    }
    // Called on its own, the export names the missing folder and writes nothing.
    vd::report::PreparedReport relatorio;
    relatorio.name = u"Pedido"_qs;
    // The first pass has the folder and its PDF to remove, the second has nothing, so the direct
    // export starts without a folder in both.
    QDir(inst.arquivo(u"PedidoVendaPDF"_qs)).removeRecursively();
    try {
      ExportaPedidoPDF(relatorio, inst.pasta(), u"000043"_qs);
      // Reached when the export did not throw. The check after the catch then makes sure that the
      // refused export did not create the folder on its way.
      ADD_FAILURE() << "exported without its folder";
    } catch (const vd::report::ReportError& e) {
      EXPECT_TRUE(e.message().contains(u"PedidoVendaPDF"_qs)) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(inst.arquivo(u"PedidoVendaPDF"_qs)));
  }
}

TEST(ModelosRelatorio, PetShopStatementPrintsTheTypedObservationAsItIs) {
  // Three items let both statements share one sheet; twelve take two sheets. The text is expected
  // twice in both cases, so only the page count differs.
  const struct {
    int itens;
    bool meiaFolha;
  } casos[] = {{3, true}, {12, false}};
  for (const auto& c : casos) {
    Instalacao inst;
    escrevePedido(inst.db(), itens(c.itens), -5);
    QTemporaryDir dir;
    auto ctx = contexto(inst, dir.filePath(u"pet.pdf"_qs));
    QStringList logs;
    ctx.registraLog = [&](const QString&, const QString&, const QString& t) { logs << t; };
    // What the operator typed, quotes and brackets included, is printed and never read as an expression.
    const QString obs = u"Banho ' + [PEDIDO] + ' e tosa"_qs;
    ImprimePedidoPetShop(ctx, u"000042"_qs, 2, obs);
    EXPECT_EQ(logs, QStringList{u"Impressão de Pedido Exp_PetShop 000042 Cliente 000123 ocorrida em 10/03/2026"_qs});
    const QString texto = textoPdf(dir.filePath(u"pet.pdf"_qs));
    EXPECT_EQ(texto.count(obs), 2) << texto.toStdString();
    EXPECT_EQ(texto.count(u"Desconto: 5,00"_qs), 2);
    // Each item is worth 10 and the order's discount is 5: 3 items give 25,00 and 12 give 115,00.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total: %1,00").arg(c.itens * 10 - 5)));
    EXPECT_EQ(paginasPdf(dir.filePath(u"pet.pdf"_qs)), c.meiaFolha ? 1 : 2) << c.itens;
  }
}

TEST(ModelosRelatorio, BookletModelPrintsALeafPerOpenInstalment) {
  Instalacao inst;
  escrevePedido(inst.db(), {{"0000001", 1, 300, 300}});
  // `baixado` "S" marks a settled instalment, which must get no leaf; the other two are open.
  // `dia` is passed to QDate as the month, with the day fixed at 10, so 11 becomes 10/11/2026 in
  // the print.
  const struct {
    const char *docto, *baixado;
    int dia;
  } parcelas[] = {{"0000421", "N", 10}, {"0000422", "S", 10}, {"0000423", "N", 11}};
  for (const auto& p : parcelas)
    inst.db().insere(u"PEDIVEV"_qs, {{u"PEDVV_EMPRESA"_qs, u"01"_qs},
                                     {u"PEDVV_NUMEROPED"_qs, u"000042"_qs},
                                     {u"PEDVV_DOCTO"_qs, QString::fromLatin1(p.docto)},
                                     {u"PEDVV_CLIENTE"_qs, u"000123"_qs},
                                     {u"PEDVV_BAIXADOSN"_qs, QString::fromLatin1(p.baixado)},
                                     {u"PEDVV_VALOR"_qs, 100.0},
                                     {u"PEDVV_VENCDATA"_qs, QDate(2026, p.dia, 10)}});
  const QString pasta = inst.arquivo(u"Carne"_qs);
  // This also creates the "Carne" folder itself, which the copies below need because QFile::copy
  // does not create folders.
  QDir().mkpath(pasta + u"/antigo.fr3"_qs);  // a folder is never a model
  const QString enviado = vd::report::findTemplate(u"Carne.fr3"_qs, PastasModelos(inst.pasta()));
  ASSERT_TRUE(QFile::copy(enviado, pasta + u"/Carne.fr3"_qs));
  ASSERT_TRUE(QFile::copy(enviado, pasta + u"/Carne2.fr3"_qs));
  EXPECT_EQ(ListaModelosFr3(pasta), (QStringList{u"Carne.fr3"_qs, u"Carne2.fr3"_qs}));

  QTemporaryDir dir;
  auto ctx = contexto(inst, dir.filePath(u"carne.pdf"_qs));
  QStringList logs;
  ctx.registraLog = [&](const QString& p, const QString& c, const QString& t) { logs << p + u'|' + c + u'|' + t; };
  ImprimeModeloFast(ctx, pasta, u"Carne.fr3"_qs, u"000042"_qs);
  EXPECT_EQ(logs, QStringList{u"000042|000123|Impressão do relatório: Carne.fr3"_qs});
  const QString texto = textoPdf(dir.filePath(u"carne.pdf"_qs));
  EXPECT_TRUE(texto.contains(u"Documento: 0000421"_qs)) << texto.toStdString();
  EXPECT_TRUE(texto.contains(u"Documento: 0000423"_qs));
  EXPECT_FALSE(texto.contains(u"0000422"_qs));
  EXPECT_TRUE(texto.contains(u"Vencimento: 10/11/2026"_qs));
  // One amount in words for each open instalment of 100; a third would mean that the settled one
  // was printed.
  EXPECT_EQ(texto.count(u"(cem reais)"_qs), 2);
  // The leaves' bar codes read back from the printed page.
  rodar(u"pdftoppm"_qs,
        {u"-r"_qs, u"300"_qs, u"-png"_qs, u"-singlefile"_qs, dir.filePath(u"carne.pdf"_qs), dir.filePath(u"folha"_qs)});
  QStringList lidos =
      rodar(u"zbarimg"_qs, {u"--quiet"_qs, dir.filePath(u"folha.png"_qs)}).split(u'\n', Qt::SkipEmptyParts);
  // The order in which zbarimg reports the codes need not be that of the leaves, so the lines are
  // sorted before they are compared.
  lidos.sort();
  EXPECT_EQ(lidos, (QStringList{u"CODE-128:0000421"_qs, u"CODE-128:0000423"_qs}));
}

}  // namespace
}  // namespace riziza::impressao
