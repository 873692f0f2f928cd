// Vehicle, medicine, weapon and fuel details under the item lines of every DANFE form and of the
// receipt, from corpus documents that carry them.
#include "nfe/document/danfe/danfeescpos.h"
#include "nfe/document/danfe/tests/danfetest.h"
#include "platform/core/cp1252.h"

namespace vd::nfe::teste {
namespace {

using vd::report::test::pdfText;

// Builds a document from the corpus entry of that name. An unknown name is recorded as a failure
// and yields an empty document; ASSERT macros cannot serve here, because they need a function that
// returns void.
TNFe doCorpus(const char* nome) {
  for (const Fixture& f : corpus())
    if (QByteArray(f.nome) == nome) return f.montar();
  ADD_FAILURE() << nome;
  return {};
}

// The figures belong together: 123.496,912 less 123.456,789 is the 40,123 sold, and 40,1230 x
// 0,1000 gives 4,0123, printed as 4,01. "ENCERRANTE" is a heading without a colon, so filter(":")
// would drop it.
const QStringList kCombustivel = {
    u"CÓD. PRODUTO ANP: 320102001"_qs,
    u"AUTORIZAÇÃO/CODIF: 123456789"_qs,
    u"QTD. FATURADA TEMP. AMBIENTE: 40,1230"_qs,
    u"UF DE CONSUMO: SP"_qs,
    u"BASE DE CÁLCULO CIDE: 40,1230"_qs,
    u"ALÍQUOTA CIDE: 0,1000"_qs,
    u"VALOR CIDE: 4,01"_qs,
    u"ENCERRANTE"_qs,
    u"BICO: 3"_qs,
    u"BOMBA: 2"_qs,
    u"TANQUE: 1"_qs,
    u"NO INÍCIO: 123.456,789"_qs,
    u"NO FINAL: 123.496,912"_qs,
};
// Two lots parted by an empty entry, which stands for the empty line between them; the second has
// no PMC. Searches in printed output use filter(":") to leave the empty entry out.
const QStringList kMedicamento = {
    u"LOTE: L2016A"_qs, u"QTDADE: 2,00"_qs, u"FABR.: 15/01/2016"_qs, u"VAL.: 15/01/2018"_qs,  u"PMC: 6,30"_qs,
    QString(),          u"LOTE: L2016B"_qs, u"QTDADE: 1,00"_qs,      u"FABR.: 01/03/2016"_qs, u"VAL.: 01/03/2018"_qs,
};
const QStringList kArmas = {
    u"TIPO DE ARMA: 0-USO PERMITIDO"_qs,
    u"No. SÉRIE ARMA: KFP12345"_qs,
    u"No. SÉRIE CANO: CN778899"_qs,
    u"DESCRIÇÃO ARMA: PISTOLA SEMIAUTOMATICA 15 TIROS"_qs,
    QString(),
    u"TIPO DE ARMA: 1-USO RESTRITO"_qs,
    u"No. SÉRIE ARMA: KFP12346"_qs,
    u"No. SÉRIE CANO: CN778900"_qs,
    u"DESCRIÇÃO ARMA: PISTOLA SEMIAUTOMATICA 17 TIROS"_qs,
};

// The item rows and detail lines a template receives.
struct Itens {
  // Parallel vectors: index i is the same item, row i of DadosProdutos, in all three.
  std::vector<QString> infAdProd, descricao;
  std::vector<QStringList> detalhes;  // per item, the rows of DadosProdutosDetalhes
};
Itens carregar(const TNFe& doc, const TOrbeNFeDANFEFR& danfe) {
  vd::report::ReportContext ctx;
  // A copy, because danfe is const and Detalhado has to be on; the other options stay as the test
  // set them.
  TDANFEOpcoesRelatorio op = danfe.Opcoes;
  op.Detalhado = true;
  CarregarDadosDANFE(doc, danfe, op, ctx);
  const auto* p = ctx.dataset(u"DadosProdutos"_qs);
  const auto* d = ctx.dataset(u"DadosProdutosDetalhes"_qs);
  Itens r;
  for (int i = 0; i < p->rowCount(); ++i) {
    r.infAdProd.push_back(p->value(i, u"infAdProd"_qs).toString());
    r.descricao.push_back(p->value(i, u"DescricaoProduto"_qs).toString());
    QStringList linhas;
    // The detail rows of all items share one dataset and are tied to their item by nItem; scanning
    // in row order keeps the order of the lines.
    for (int k = 0; k < d->rowCount(); ++k)
      if (d->value(k, u"nItem"_qs) == p->value(i, u"nItem"_qs)) linhas << d->value(k, u"Linha"_qs).toString();
    r.detalhes.push_back(linhas);
  }
  return r;
}

// Without the empty lines the separators leave at both ends.
QStringList aparado(QStringList l) {
  while (!l.isEmpty() && l.first().isEmpty()) l.removeFirst();
  while (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  // Empty lines inside stay, since they part lots and weapons: {"", a, "", b, ""} becomes {a, "",
  // b}.
  return l;
}

TEST(DanfeDetalhes, EachKindOfDetailBecomesLinesUnderItsItem) {
  // ajustar changes the settings of a new component before the data is loaded; an empty linhas
  // means that they suppress the details.
  const struct {
    const char* fixture;
    int item;
    std::function<void(TOrbeNFeDANFEFR&)> ajustar;
    QStringList linhas;
  } casos[] = {
      {"Combustivel", 0, [](TOrbeNFeDANFEFR&) {}, kCombustivel},
      {"MedicamentoArma", 0, [](TOrbeNFeDANFEFR&) {}, kMedicamento},
      {"MedicamentoArma", 1, [](TOrbeNFeDANFEFR&) {}, kArmas},
      {"MedicamentoArma", 1, [](TOrbeNFeDANFEFR& d) { d.Opcoes.ImprimirDadosArma = false; }, {}},
      {"Combustivel", 0, [](TOrbeNFeDANFEFR& d) { d.ImprimirDetalhamentoEspecifico = false; }, {}},
      // Fuel entries keep a line each when the other details share one.
      {"Combustivel", 0, [](TOrbeNFeDANFEFR& d) { d.Opcoes.QuebraLinhaEmDetalhamentoEspecifico = false; },
       kCombustivel},
      {"MedicamentoArma",
       0,
       [](TOrbeNFeDANFEFR& d) { d.Opcoes.QuebraLinhaEmDetalhamentoEspecifico = false; },
       {u"- LOTE: L2016A - QTDADE: 2,00 - FABR.: 15/01/2016 - VAL.: 15/01/2018 - PMC: 6,30"_qs,
        u"- LOTE: L2016B - QTDADE: 1,00 - FABR.: 01/03/2016 - VAL.: 01/03/2018 -"_qs}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.fixture) + " item " + std::to_string(c.item));
    TOrbeNFeDANFEFR danfe;
    c.ajustar(danfe);
    const TNFe doc = doCorpus(c.fixture);
    const Itens r = carregar(doc, danfe);
    const QString& inf = r.infAdProd.at(size_t(c.item));
    // With the details off the item must look as if it had none: no extra text, the bare product
    // name and no detail rows.
    if (c.linhas.isEmpty()) {
      EXPECT_TRUE(inf.isEmpty()) << inf.toStdString();
      EXPECT_EQ(r.descricao.at(size_t(c.item)), doc.Det[c.item].Prod.xProd);
      EXPECT_TRUE(r.detalhes.at(size_t(c.item)).isEmpty());
      continue;
    }
    // A CR, then every line ended by CR LF.
    ASSERT_TRUE(inf.startsWith(u'\r') && inf.endsWith(u"\r\n"_qs));
    // mid(1) drops the leading CR. Splitting "A\r\nB\r\n" then gives A, B and an empty piece after
    // the last CR LF, which aparado removes.
    EXPECT_EQ(aparado(inf.mid(1).split(u"\r\n"_qs)), c.linhas);
    // The rows are compared untrimmed: empty pieces at the ends must not become rows, while the
    // one between two lots must.
    EXPECT_EQ(r.detalhes.at(size_t(c.item)), c.linhas);
    EXPECT_TRUE(r.descricao.at(size_t(c.item)).startsWith(doc.Det[c.item].Prod.xProd + u'\r'));
  }
}

TEST(DanfeDetalhes, VehicleEntriesShareOneLineOrTakeOneEach) {
  const TNFe doc = doCorpus("Veiculo");
  TOrbeNFeDANFEFR danfe;
  const Itens r = carregar(doc, danfe);
  // Each entry, the last too, is ended by ";": an empty piece at both ends.
  EXPECT_TRUE(r.infAdProd.at(0).startsWith(u"\r\r\nTIPO DE OPERAÇÃO: "_qs));
  // The first CR LF ends the last entry, the second the empty piece after it.
  EXPECT_TRUE(r.infAdProd.at(0).endsWith(u"\r\n\r\n"_qs));
  const QStringList cada = r.detalhes.at(0);
  ASSERT_EQ(cada.size(), 24);
  // The expected wording comes from the description functions, so these lines check label and
  // position and not the text of those tables.
  EXPECT_EQ(cada.first(), u"TIPO DE OPERAÇÃO: "_qs + TpOpToDescricao(toVendaConcessionaria));
  EXPECT_EQ(cada[1], u"CHASSI: 9BWZZZ377VT004251"_qs);
  EXPECT_EQ(cada[13], u"ANO DO MODELO: 2017"_qs);
  EXPECT_EQ(cada[16], u"TIPO DE VEÍCULO: "_qs + TpVeicToDescricao(6));
  EXPECT_EQ(cada.last(), u"RESTRIÇÃO: "_qs + TpRestToDescricao(0));

  // carregar copies Opcoes at each call, so the change takes effect on the same component.
  danfe.Opcoes.QuebraLinhaEmDetalhamentoEspecifico = false;
  const QStringList uma = carregar(doc, danfe).detalhes.at(0);
  ASSERT_EQ(uma.size(), 1);
  // The same 24 entries joined, with "- " in front, " - " between them and nothing after the last.
  EXPECT_EQ(uma[0], u"- "_qs + cada.join(u" - "_qs));
}

TEST(DanfeDetalhes, EveryFormPrintsTheDetailLinesAfterTheirItem) {
  fixarRelogio();
  // An NFC-e of a filling station: its fuel item carries the pump and tank readings.
  TOrbeNFe leitor;
  // Read by a component of its own and copied out, so that the fuel group can be added to the copy
  // and two forms can print it.
  ASSERT_TRUE(leitor.NotasFiscais().CarregarArquivo(documentoCorpus(u"nfce65.xml"_qs)));
  TNFe posto = leitor.NotasFiscais()[0].NFe;
  posto.Det[0].Prod.comb = doCorpus("Combustivel").Det[0].Prod.comb;

  // The texts start with the name of the item, so its details must come after it. In the first and
  // fourth cases the name of a second item follows, which pins the first item's details between
  // the two.
  const struct {
    const char* form;
    TNFe doc;
    QStringList emOrdem;
  } casos[] = {
      {"DANFeRetrato", doCorpus("MedicamentoArma"),
       QStringList{u"DIPIRONA 500MG CX 10"_qs} + QStringList{kMedicamento.filter(u":"_qs)} +
           QStringList{u"PISTOLA CAL 380"_qs} + kArmas.filter(u":"_qs)},
      {"DANFePaisagem", doCorpus("Combustivel"), QStringList{u"GASOLINA COMUM"_qs} + kCombustivel},
      {"DANFeRetrato",
       doCorpus("Veiculo"),
       {u"AUTOMOVEL SEDAN 1.6 FLEX"_qs, u"CHASSI: 9BWZZZ377VT004251"_qs, u"NOME DA COR: PRATA"_qs,
        u"ANO DE FABRICAÇÃO: 2016"_qs, u"DADOS ADICIONAIS"_qs}},
      {"DANFeNFCe", posto, QStringList{u"Açúcar refinado 1"_qs} + kCombustivel + QStringList{u"Açúcar refinado 2"_qs}},
      {"DANFeNFCeA4", posto, QStringList{u"Açúcar refinado 1"_qs} + kCombustivel},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.form);
    Impressao p(modelo(QString::fromLatin1(c.form)));
    p.carregar(c.doc);
    QTemporaryDir pasta;
    p.danfe.SetPathPDF(pasta.path());
    // The free function carregar sets Detalhado on a copy; a real print takes it from the Opcoes
    // of the component, so it is set here.
    p.danfe.Opcoes.Detalhado = true;
    p.danfe.ImprimirDANFEPDF(nullptr);
    ASSERT_EQ(p.danfe.ArquivosPDF().size(), 1);
    // pdftotext gives the "fi" of the font as its ligature.
    emOrdem(pdfText(p.danfe.ArquivosPDF()[0]).replace(QChar(0xFB01), u"fi"_qs), c.emOrdem);
  }
}

TEST(DanfeDetalhes, TheReceiptPrintsTheDetailsUnderTheItemOneEntryALine) {
  TOrbeNFe nfe;
  TOrbePosPrinter impressora;
  TOrbeNFeDANFeESCPOS danfe;
  danfe.SetOrbeNFe(&nfe);
  danfe.PosPrinter = &impressora;
  ASSERT_TRUE(nfe.NotasFiscais().CarregarArquivo(documentoCorpus(u"nfce65.xml"_qs)));
  // Changed in place, so the component prints these details: fuel on the first item, medicine on
  // the second.
  TNFe& doc = nfe.NotasFiscais()[0].NFe;
  doc.Det[0].Prod.comb = doCorpus("Combustivel").Det[0].Prod.comb;
  doc.Det[1].Prod.med = doCorpus("MedicamentoArma").Det[0].Prod.med;
  QString texto;
  // Takes the place of the printer channel. The bytes are decoded from CP1252 so that accented
  // texts compare, and a new send replaces the text, so the checks after the second print see that
  // receipt alone.
  impressora.Enviar = [&](const QByteArray& b) { texto = vd::cp1252::decode(b); };

  danfe.Imprimir(nullptr);
  QStringList esperados{u"Açúcar refinado 1"_qs};
  // The name of the next item, or the total line, closes each group, so details printed under the
  // wrong item would break the order.
  esperados << kCombustivel << u"Açúcar refinado 2"_qs << kMedicamento.filter(u":"_qs) << u"QTD. TOTAL DE ITENS"_qs;
  emOrdem(texto, esperados);

  // The same note is printed again; one word from the fuel lines and one from the medicine lines
  // show that both groups are gone.
  danfe.ImprimirDetalhamentoEspecifico = false;
  danfe.Imprimir(nullptr);
  EXPECT_FALSE(texto.contains(u"ANP"_qs));
  EXPECT_FALSE(texto.contains(u"LOTE"_qs));
}

}  // namespace
}  // namespace vd::nfe::teste
