/*
 * Prints notes, consumer receipts and events through the DANFE component with the real templates,
 * then checks what a reader would get: the text of the PDF or prepared report and the codes
 * decoded from a drawn page. A test builds an Impressao on a template, loads documents and calls
 * one of the Imprimir methods. PDF runs leave their results in ArquivosPDF() and Relatorio();
 * direct prints hand the prepared report to the Imprimir_ callback, which has to be set before the
 * call. The last test covers templates and links that cannot be used.
 */
#include <QFileInfo>

#include "nfe/document/danfe/tests/danfetest.h"

namespace vd::nfe::teste {
namespace {

using vd::report::test::pdfText;

// The 44 digits of the key as the forms print them, in eleven groups of four: "35261212..." reads
// "3526 1212 ...".
QString chaveEmGrupos(const QString& chave) {
  return OrbeDFeUtil::FormatarChaveAcesso(chave);
}

TEST(DanfeNFe, EveryFormShowsKeyPartiesItemsAndTotalsInOrderAndTheBarCodeGivesTheKey) {
  fixarRelogio();
  for (const QString& form : {u"DANFeRetrato"_qs, u"DANFePaisagem"_qs}) {
    SCOPED_TRACE(form.toStdString());
    // One and three items have to fit one page and 45 have to overflow it; the page count is
    // checked against this below.
    for (int itens : {1, 3, 45}) {
      SCOPED_TRACE(itens);
      Impressao p(modelo(form));
      const TNFe doc = comItens(itens);
      p.carregar(doc);
      QTemporaryDir pasta;
      p.danfe.SetPathPDF(pasta.path());
      p.danfe.ImprimirDANFEPDF(nullptr);
      ASSERT_EQ(p.danfe.ArquivosPDF().size(), 1);
      // The digits of the Id are the key: they name the PDF, fill the bar code and, grouped,
      // appear in the text.
      const QString chave = OrbeDFeUtil::SoNumeros(doc.infNFe.ID);
      EXPECT_EQ(p.danfe.ArquivosPDF()[0], pasta.path() + u'/' + chave + u"-nfe.pdf"_qs);
      const QString texto = pdfText(p.danfe.ArquivosPDF()[0]);
      // A form feed parts the pages. Without SkipEmptyParts one after the last page would add an
      // empty page and upset the page count, the key check on the pages and paginas.last().
      const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
      // emOrdem looks for each text past the start of the one before, so this fixes the reading
      // order of the first page: issuer, key, recipient, totals, items.
      emOrdem(paginas[0], {u"LOJA EXEMPLO LTDA"_qs, chaveEmGrupos(chave), u"CLIENTE EXEMPLO S/A & FILHOS"_qs,
                           u"11.444.777/0001-61"_qs, u"VALOR TOTAL DA NOTA"_qs, u"PRODUTO NUMERO 1"_qs});
      // Searched in the whole text, since in a long document the last product may stand on a later
      // page than the first.
      emOrdem(texto, {QStringLiteral("PRODUTO NUMERO %1").arg(itens), u"DADOS ADICIONAIS"_qs});
      // Every page repeats the key; a long document runs over several.
      for (const QString& pg : paginas) EXPECT_TRUE(pg.contains(chaveEmGrupos(chave)));
      EXPECT_EQ(paginas.size() > 1, itens == 45);
      // arg() replaces both %1 at once, so two pages give "FOLHA 2/2": the number of the last
      // sheet equals the total.
      EXPECT_TRUE(paginas.last().contains(QStringLiteral("FOLHA %1/%1").arg(paginas.size())));
      // Comparing whole lists also demands that the page carries this code and no other; the
      // prefix is the symbology as zbarimg names it.
      EXPECT_EQ(codigosDaPrimeiraPagina(p.danfe.Relatorio(), pasta), QStringList(u"CODE-128:"_qs + chave));
    }
  }
}

TEST(DanfeNFe, AuthorisedCorpusDocumentsShowTheirProtocolOrWhatTheyLack) {
  // proc55.xml carries a protocol and goes through two forms; nfe55.xml has none and must show the
  // notice instead. The texts are listed in the order in which the page gives them.
  const struct {
    const char16_t* arquivo;
    const char16_t* form;
    QStringList esperados;
  } casos[] = {
      {u"proc55.xml",
       u"DANFeRetrato",
       {u"EMPRESA TESTE & CIA LTDA"_qs, u"3526 1212 3456 7800 0195 5500 1000 0000 0111 2345 6789"_qs,
        u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_qs, u"135260000000001"_qs, u"NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO"_qs,
        u"HOMOLOGAÇÃO"_qs}},
      {u"nfe55.xml", u"DANFeRetrato", {u"NFe sem Autorização de Uso da SEFAZ"_qs}},
      {u"proc55.xml",
       u"DANFeSimplificado",
       {u"DANFE SIMPLIFICADO"_qs, u"3526 1212 3456 7800 0195 5500 1000 0000 0111 2345 6789"_qs, u"135260000000001"_qs,
        u"NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO"_qs, u"VALOR TOTAL DA NOTA"_qs}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QString::fromUtf16(c.arquivo).toStdString());
    Impressao p(modelo(QString::fromUtf16(c.form)));
    p.carregar(QString::fromUtf16(c.arquivo));
    QTemporaryDir pasta;
    p.danfe.SetPathPDF(pasta.path());
    p.danfe.ImprimirDANFEPDF(nullptr);
    ASSERT_EQ(p.danfe.ArquivosPDF().size(), 1);
    emOrdem(pdfText(p.danfe.ArquivosPDF()[0]), c.esperados);
    // Taken from the loaded document and not from the table, so the bar code is compared with the
    // Id that the XML holds.
    const QString chave = OrbeDFeUtil::SoNumeros(p.nfe.NotasFiscais()[0].NFe.infNFe.ID);
    EXPECT_EQ(codigosDaPrimeiraPagina(p.danfe.Relatorio(), pasta), QStringList(u"CODE-128:"_qs + chave));
  }
}

TEST(DanfeNFe, SeveralLoadedDocumentsGiveOnePdfEachUnderItsOwnKey) {
  fixarRelogio();
  Impressao p(modelo(u"DANFeRetrato"_qs));
  // Different item counts tell the two texts apart: product 5 exists in b alone.
  const TNFe a = comItens(2), b = comItens(5);
  p.carregar(a);
  p.carregar(b);
  QTemporaryDir pasta;
  p.danfe.SetPathPDF(pasta.filePath(u"nova/pasta"_qs));  // missing folders are made
  p.danfe.ImprimirDANFEPDF(nullptr);
  ASSERT_EQ(p.danfe.ArquivosPDF().size(), 2);
  const QString ka = OrbeDFeUtil::SoNumeros(a.infNFe.ID), kb = OrbeDFeUtil::SoNumeros(b.infNFe.ID);
  // Equal keys would give both notes the same file name and make the cross checks below
  // meaningless.
  ASSERT_NE(ka, kb);
  EXPECT_EQ(QFileInfo(p.danfe.ArquivosPDF()[0]).fileName(), ka + u"-nfe.pdf"_qs);
  EXPECT_EQ(QFileInfo(p.danfe.ArquivosPDF()[1]).fileName(), kb + u"-nfe.pdf"_qs);
  const QString ta = pdfText(p.danfe.ArquivosPDF()[0]), tb = pdfText(p.danfe.ArquivosPDF()[1]);
  EXPECT_TRUE(ta.contains(chaveEmGrupos(ka)) && !ta.contains(chaveEmGrupos(kb)));
  EXPECT_TRUE(tb.contains(chaveEmGrupos(kb)) && !tb.contains(chaveEmGrupos(ka)));
  EXPECT_TRUE(tb.contains(u"PRODUTO NUMERO 5"_qs));
  EXPECT_FALSE(ta.contains(u"PRODUTO NUMERO 5"_qs));

  // Printing them at once prepares one report with the pages of both, in collection order.
  std::vector<QStringList> impressos;
  // A call of the callback adds one entry, so the size of the vector counts print jobs and not
  // documents.
  p.danfe.Imprimir_ = [&](const vd::report::PreparedReport& r) { impressos.push_back(r.texts()); };
  p.danfe.Imprimir(nullptr);
  ASSERT_EQ(impressos.size(), 1u);
  emOrdem(impressos[0].join(u'\n'), {chaveEmGrupos(ka), chaveEmGrupos(kb)});
}

TEST(DanfeNFCe, RollAndA4ShowTheReceiptAndTheQrCodeGivesTheDocumentsUrl) {
  // The whole URL is compared. Its chNFe is the key that the text below shows in groups, and the
  // drawn QR code must decode to it character for character.
  const QString url =
      u"http://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=35261212345678000195650010000000021123456789&nVersao=100&tpAmb=2"_qs;
  for (const QString& form : {u"DANFeNFCe"_qs, u"DANFeNFCeA4"_qs}) {
    SCOPED_TRACE(form.toStdString());
    Impressao p(modelo(form));
    p.carregar(u"nfce65.xml"_qs);
    std::vector<vd::report::PreparedReport> impressos;
    // Keeps the whole report and not just its texts, since the QR code is drawn and decoded after
    // Imprimir has returned.
    p.danfe.Imprimir_ = [&](const vd::report::PreparedReport& r) { impressos.push_back(r); };
    p.danfe.Imprimir(nullptr);
    ASSERT_EQ(impressos.size(), 1u);
    const QString texto = impressos[0].texts().join(u'\n');
    emOrdem(texto,
            {u"EMPRESA TESTE & CIA LTDA"_qs, u"DANFE NFC-e"_qs, u"Açúcar refinado 1"_qs, u"Açúcar refinado 2"_qs,
             u"20,00"_qs, u"Dinheiro: 20,00"_qs, u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"_qs,
             u"Via Consumidor"_qs, u"CHAVE DE ACESSO"_qs, u"3526 1212 3456 7800 0195 6500 1000 0000 0211 2345 6789"_qs,
             u"CONSUMIDOR NÃO IDENTIFICADO"_qs, u"Consulta via leitor de QR Code"_qs});
    QTemporaryDir pasta;
    EXPECT_EQ(codigosDaPrimeiraPagina(impressos[0], pasta), QStringList(u"QR-Code:"_qs + url));

    // The summary form leaves the items out but still counts them.
    impressos.clear();
    // The callback set above still serves this call; with the vector emptied, the count of one and
    // index 0 refer to the summary alone.
    p.danfe.ImprimirResumido(nullptr);
    ASSERT_EQ(impressos.size(), 1u);
    const QString resumo = impressos[0].texts().join(u'\n');
    EXPECT_FALSE(resumo.contains(u"Açúcar refinado"_qs));
    EXPECT_TRUE(resumo.contains(u"QTD. TOTAL DE ITENS"_qs));
  }
}

TEST(DanfeNFCe, QrTextLosesAByteOrderMarkAndAComputedUrlKeepsTheDocumentsOffset) {
  Impressao p(modelo(u"DANFeNFCe"_qs));
  p.carregar(u"nfce65.xml"_qs);
  // A reference into the component: the changes below reach what Imprimir prints, with no reload.
  TNFe& doc = p.nfe.NotasFiscais()[0].NFe;
  const QString url = doc.infNFeSupl.qrCode;
  // Puts U+FEFF in front of the stored URL. A mark left in would become part of the content of the
  // QR code.
  doc.infNFeSupl.qrCode = QChar(0xFEFF) + url;
  EXPECT_EQ(TextoQRCodeNFCe(doc, &p.nfe), url);
  QTemporaryDir pasta;
  // The drawn code is checked as well as the text, so the form itself has to use the URL without
  // the mark.
  p.danfe.Imprimir_ = [&](const vd::report::PreparedReport& r) {
    EXPECT_EQ(codigosDaPrimeiraPagina(r, pasta), QStringList(u"QR-Code:"_qs + url));
  };
  p.danfe.Imprimir(nullptr);

  // Without a stored URL the component computes it, with dhEmi as the XML wrote it (-04:00).
  doc.infNFeSupl.qrCode.clear();
  // The CSC and its Id enter the hash of a computed NFC-e URL, so both are set before the text is
  // asked for.
  p.nfe.Configuracoes().Geral().SetIdCSC(u"1"_qs);
  p.nfe.Configuracoes().Geral().SetCSC(u"0123456789"_qs);
  const QString calculada = TextoQRCodeNFCe(doc, &p.nfe);
  // The URL carries dhEmi as the upper-case hex of its characters: "2026" becomes 32303236, and
  // the 25 characters give 50 digits. A time converted to another offset would give other digits.
  EXPECT_TRUE(calculada.contains(u"&dhEmi="_qs +
                                 QString::fromLatin1(QByteArray("2026-12-16T10:00:00-04:00").toHex().toUpper())))
      << calculada.toStdString();
  p.danfe.Imprimir_ = [&](const vd::report::PreparedReport& r) {
    EXPECT_EQ(codigosDaPrimeiraPagina(r, pasta), QStringList(u"QR-Code:"_qs + calculada));
  };
  p.danfe.Imprimir(nullptr);
  EXPECT_EQ(TextoQRCodeNFCe(comItens(1), &p.nfe), QString());  // an NF-e has none
}

TEST(DanfeEventos, CancellationAndCorrectionLetterPrintWithTheirKeyAndTexts) {
  Impressao p(modelo(u"DANFeRetrato"_qs));
  // Events print on a template of their own, beside the DANFE form given to the constructor.
  p.danfe.FastFileEvento = modelo(u"EVENTOS"_qs);
  QTemporaryDir pasta;
  p.danfe.SetPathPDF(pasta.path());
  // No event has been added yet, so the call must throw; reaching ADD_FAILURE means that it
  // returned.
  try {
    p.danfe.ImprimirEventoPDF(nullptr);
    ADD_FAILURE();
  } catch (const EOrbeNFeDANFEFR& e) {
    EXPECT_EQ(e.Message(), u"Evento não foi assinalado."_qs);
  }
  p.carregar(u"proc55.xml"_qs);
  const QString chave = OrbeDFeUtil::SoNumeros(p.nfe.NotasFiscais()[0].NFe.infNFe.ID);
  auto& canc = p.nfe.EventoNFe.Evento.Add();
  // The Id is "ID", the event type, the key and a two-digit sequence. The PDF name checked below
  // is this Id without its first two letters.
  canc.InfEvento.Id = u"ID110111"_qs + chave + u"01"_qs;
  canc.InfEvento.chNFe = chave;
  canc.InfEvento.tpEvento = teCancelamento;
  canc.InfEvento.nSeqEvento = 1;
  canc.InfEvento.detEvento.xJust = u"Venda desfeita a pedido do cliente"_qs;
  canc.RetInfEvento.cStat = 135;
  canc.RetInfEvento.xMotivo = u"Evento registrado e vinculado a NF-e"_qs;
  canc.RetInfEvento.nProt = u"135260000000777"_qs;
  // This event gets no Id, so the single PDF has to take its name from the first one.
  auto& cce = p.nfe.EventoNFe.Evento.Add();
  cce.InfEvento.chNFe = chave;
  cce.InfEvento.tpEvento = teCCe;
  cce.InfEvento.nSeqEvento = 2;
  // The halves around the ";" are looked for one by one below, so the test does not depend on how
  // the separator is printed.
  cce.InfEvento.detEvento.xCorrecao = u"Endereco do destinatario: Rua B;Numero 12"_qs;
  p.danfe.ImprimirEventoPDF(nullptr);
  ASSERT_EQ(p.danfe.ArquivosPDF().size(), 1);
  EXPECT_EQ(QFileInfo(p.danfe.ArquivosPDF()[0]).fileName(), u"110111"_qs + chave + u"01-procEventoNFe.pdf"_qs);
  const QStringList paginas = pdfText(p.danfe.ArquivosPDF()[0]).split(u'\f', Qt::SkipEmptyParts);
  // Two events make one file of two pages, in the order in which they were added.
  ASSERT_EQ(paginas.size(), 2);
  emOrdem(paginas[0], {chaveEmGrupos(chave), u"135 - Evento registrado e vinculado a NF-e"_qs, u"135260000000777"_qs,
                       u"Venda desfeita a pedido do cliente"_qs});
  emOrdem(paginas[1], {chaveEmGrupos(chave), u"Endereco do destinatario: Rua B"_qs, u"Numero 12"_qs});
  EXPECT_FALSE(paginas[0].contains(u"Endereco do destinatario"_qs));
  EXPECT_EQ(codigosDaPrimeiraPagina(p.danfe.Relatorio(), pasta), QStringList(u"CODE-128:"_qs + chave));
}

TEST(DanfeFR, TemplateAndLinkFaultsAreNamed) {
  // The faults are a template that is blank or a missing file, a printer without its component,
  // and a template naming a dataset that the data lacks. The last template is given as text and
  // not as a path; its [Nada.X] leads to the message about Nada.
  const struct {
    QString fastFile;
    bool componente;
    QString mensagem;
  } casos[] = {
      {u"  "_qs, true, u"Caminho do arquivo de impressão do DANFE não assinalado."_qs},
      {u"/nao/existe/DANFE.FR3"_qs, true,
       u"Caminho do arquivo de impressão do DANFE \"/nao/existe/DANFE.FR3\" inválido."_qs},
      {modelo(u"DANFeRetrato"_qs), false, u"Propriedade OrbeNFe não assinalada."_qs},
      {u"<report format=\"1\"><band kind=\"summary\" height=\"5\"><text x=\"0\" y=\"0\" width=\"9\" height=\"5\">[Nada.X]</text></band></report>"_qs,
       true, u"Conjunto de dados desconhecido no modelo DANFE: Nada"_qs},
  };
  for (const auto& c : casos) {
    Impressao p(c.fastFile);
    p.carregar(u"nfe55.xml"_qs);
    // Cuts the link after the note is loaded: the template is valid, but the printer has no
    // component to take notes from.
    if (!c.componente) p.danfe.SetOrbeNFe(nullptr);
    try {
      p.danfe.ImprimirDANFEPDF(nullptr);
      ADD_FAILURE() << c.mensagem.toStdString();
    } catch (const EOrbeNFeDANFEFR& e) {
      EXPECT_EQ(e.Message(), c.mensagem);
    }
  }
  // A template given as text prints; no document loaded prints nothing and raises nothing.
  QFile f(modelo(u"DANFeSimplificado"_qs));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  Impressao p(QString::fromUtf8(f.readAll()));
  int impressos = 0;
  p.danfe.Imprimir_ = [&](const vd::report::PreparedReport&) { ++impressos; };
  // The collection is still empty, so the callback must not run; loading one note and printing
  // again brings the count to 1.
  p.danfe.Imprimir(nullptr);
  EXPECT_EQ(impressos, 0);
  p.carregar(u"nfe55.xml"_qs);
  p.danfe.Imprimir(nullptr);
  EXPECT_EQ(impressos, 1);
  // This entry point is refused with the class name in the message, and is caught as
  // EOrbeNFeException, not as the EOrbeNFeDANFEFR of the faults above.
  try {
    p.danfe.ImprimirDANFEResumidoPDF(nullptr);
    ADD_FAILURE();
  } catch (const EOrbeNFeException& e) {
    EXPECT_EQ(e.Message(), u"ImprimirDANFEResumidoPDF não implementado em: TOrbeNFeDANFEFR"_qs);
  }
}

}  // namespace
}  // namespace vd::nfe::teste
