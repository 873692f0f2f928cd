// The header records of the TXT file: identification (A, B), issuer (C, C02, C05) and recipient (E, E02/E03,
// E05). Free texts are cleaned; codes and numbers are written as stored.
#include <QTime>

#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/textotxt.h"

namespace nfevendrino {

namespace {

// The identifier brings its own bar and none is put after the last value, so campos("E|", {"X",
// ""}) gives "E|X|": an empty last field still shows by the bar before it. An empty value in the
// middle keeps its place the same way.
QString campos(const QString& identificador, const QStringList& valores) {
  return identificador + valores.join(u'|');
}

// The flag columns are read as text: blank and NULL count as off, and so does "False" in exactly
// that case. Anything else counts as on, "0" included.
bool marcado(const QString& valor) {
  const QString t = valor.trimmed();
  return !t.isEmpty() && t != u"False";
}

}  // namespace

// A company that is not found becomes an empty row whose columns all read as "", so the issuer
// records still go out, with empty fields, instead of stopping the generation. registroB takes the
// nota alone and looks the company up again itself.
QStringList GeradorTXT::RegistrosCabecalho(const Linha& nota) {
  const auto emp = empresa();
  const Linha e = emp.value_or(Linha());
  QStringList linhas{QStringLiteral("NOTAFISCAL|1"),          registroA(nota), registroB(nota), registroC(nota, e),
                     QStringLiteral("C02|") + e.s("EMP_CGC"), registroC05(e)};
  // Adds nothing when the recipient's code is in neither register; the header then ends at C05.
  linhas << registrosDestinatario(nota, e);
  return linhas;
}

// The trim serves the test alone: a key is written as stored, after the "NFe" prefix unless the
// invoice is of type NC. Without a key the record keeps its empty last field, "A|3.10|".
QString GeradorTXT::registroA(const Linha& nota) const {
  const QString chave = nota.s("NF_CHAVEACESSONFE");
  if (chave.trimmed().isEmpty()) return QStringLiteral("A|3.10|");
  return QStringLiteral("A|3.10|") + (a_.TipoNota == u"NC" ? QString() : QStringLiteral("NFe")) + chave + u'|';
}

// The goods nature is tried first and the service nature replaces it only when the first is not
// registered. With neither registered the text is empty, and the items are not looked at.
QString GeradorTXT::naturezaOperacao(const Linha& nota) {
  auto nat = natureza(nota.s("NF_NATUREZA"));
  if (!nat) nat = natureza(nota.s("NF_NATUREZASERVICO"));
  if (!nat) return {};
  if (nat->s("NAT_UTILCFOP_PRODUTO") == u"True") return TextoLimpo(nat->s("NAT_DESCRICAO"));
  // The natures of the items, each followed by "/"; every value is bound.
  QString sql = QStringLiteral(
      "SELECT DISTINCT(NFI_NATUREZAOPERACAO) FROM NFITENS WHERE NFI_EMPRESA = :EMPRESA AND NFI_CODIGO = :NUMERO");
  vd::Params p{{"EMPRESA", a_.Empresa}, {"NUMERO", a_.NumeroNota.trimmed()}};
  // When tipoEmpresaP() holds, the items are matched by company and number alone. The TIPO value
  // is bound together with its clause, so that the statement and its parameters stay in step.
  if (!tipoEmpresaP()) {
    sql += QStringLiteral(" AND NFI_TIPO = :TIPO");
    p.set(QStringLiteral("TIPO"), a_.TipoNota);
  }
  QString texto;
  // DISTINCT works on the codes, not on the descriptions: two codes described alike appear twice.
  // Codes without a registered nature are skipped, and the last description keeps its slash, as in
  // "VENDA/REMESSA/". No ORDER BY fixes the sequence.
  for (const QVariantList& r : c_.select(sql, p).rows)
    if (const auto n = natureza(r.value(0).toString())) texto += TextoLimpo(n->s("NAT_DESCRICAO")) + u'/';
  return texto;
}

QString GeradorTXT::registroB(const Linha& nota) {
  const auto emp = empresa();
  const Linha e = emp.value_or(Linha());
  const auto est = estado(e.s("EMP_ESTADO"));
  const auto cid = cidade(e.s("EMP_CIDADE"), e.s("EMP_ESTADO"));
  const bool nfce = a_.TipoNota == u"NC";

  // Starts at "2", which also covers a blank or unknown NF_INDPAG. A stored "0" or "1" passes
  // through; a stored "2" turns into "1" when parameter 4.18.580 is on and the invoice has at
  // least one row in NFVENCS. The parameter is tested first, so the query is spared when it is
  // off.
  QString indPag = QStringLiteral("2");
  const QString ip = nota.s("NF_INDPAG").trimmed();
  if (ip == u"1" || ip == u"0") {
    indPag = ip;
  } else if (ip == u"2" && parametroSim("4.18.580") &&
             !c_.select(QStringLiteral("SELECT NFV_DOCTO FROM NFVENCS WHERE NFV_EMPRESA = :E AND NFV_NF = :N AND "
                                       "NFV_TIPO = :T"),
                        {{"E", a_.Empresa}, {"N", a_.NumeroNota.trimmed()}, {"T", a_.TipoNota}})
                  .rows.isEmpty()) {
    indPag = QStringLiteral("1");
  }
  QString serie = nfce ? e.s("EMP_SERIENFCE") : e.s("EMP_SERIENF");
  // Comes after the choice by model, so that SCAN mode overrides the company's own series.
  if (opcoes.modo == ModoEmissao::SCAN) serie = QStringLiteral("900");
  const QString dataSaida =
      nota.s("NF_DATASAIDA").trimmed().isEmpty() ? QString() : FormataDataTXT(nota.v("NF_DATASAIDA"));
  // The null test reads the variant itself, since a null time has to leave the field empty rather
  // than become midnight.
  const QVariant hora = nota.v("NF_HORAEMISSAO");
  const QString horaTexto = hora.isNull() ? QString() : hora.toTime().toString(QStringLiteral("HH:mm:ss"));
  const auto nat = natureza(nota.s("NF_NATUREZA"));
  // Either mark is enough: the invoice's own flag or its nature's. It turns the purpose field of
  // record B from "1" into "4".
  const bool devolucao = marcado(nota.s("NF_DEVOLUCAO")) || (nat && nat->s("NAT_HABILITADEVOLMERC") == u"True");
  const QString uf = nota.s("NF_CLIUF");
  // The same state is tested first, then abroad. For an issuer in SP, a recipient in SP gives "1",
  // one in RJ gives "2" and one in EX gives "3", but "1" when the model is NFC-e. The comparison
  // is exact, so blanks around the state would matter.
  QString idDest = uf == e.s("EMP_ESTADO") ? QStringLiteral("1")
                   : uf != u"EX"           ? QStringLiteral("2")
                   : nfce                  ? QStringLiteral("1")
                                           : QStringLiteral("3");
  // A CNPJ has 14 digits, so a document of any other length, an empty one included, marks a final
  // consumer, as does every NFC-e.
  const QString indFinal = nfce || nota.s("NF_CLICGC").size() != 14 ? QStringLiteral("1") : QStringLiteral("0");
  // The fields are known by position alone, so the empty strings hold the places of fields not
  // filled here and must stay. Outside production the version text also gets the "TESTE " prefix.
  return campos(QStringLiteral("B|"), {est ? est->s("EST_CODUFIBGE") : QString(),
                                       QString(),
                                       naturezaOperacao(nota),
                                       indPag,
                                       nfce ? QStringLiteral("65") : QStringLiteral("55"),
                                       serie,
                                       nota.s("NF_NUMNFE"),
                                       FormataDataTXT(nota.v("NF_EMISSAO")),
                                       dataSaida,
                                       horaTexto,
                                       a_.TipoOperacao,
                                       cid ? cid->s("CID_CODMUNIBGE") : QString(),
                                       opcoes.retrato ? QStringLiteral("1") : QStringLiteral("2"),
                                       vd::nfe::TpEmisToStr(TipoEmissao(opcoes.modo)),
                                       QString(),
                                       opcoes.producao ? QStringLiteral("1") : QStringLiteral("2"),
                                       devolucao ? QStringLiteral("4") : QStringLiteral("1"),
                                       QStringLiteral("3"),
                                       opcoes.producao ? opcoes.versao : QStringLiteral("TESTE ") + opcoes.versao,
                                       QString(),
                                       QString(),
                                       QString(),
                                       nota.s("NF_INDPRES"),
                                       idDest,
                                       indFinal});
}

QString GeradorTXT::registroC(const Linha& nota, const Linha& e) {
  // Mixed invoice: a service item and a goods item with ICMS, among the items whose product exists.
  const vd::ResultSet itens = itensDaNota(a_.NumeroNota.trimmed());
  bool servico = false, mercadoria = false;
  for (int i = 0; i < itens.rows.size(); ++i) {
    const Linha item(itens, i);
    // An item without a product code, or whose product is no longer registered, counts neither as
    // service nor as goods.
    if (item.nulo("NFI_PRODUTO") || !produto(item.s("NFI_PRODUTO"))) continue;
    const QString ps = item.s("NFI_PRODUTOSERVICO");
    if (ps == u"S") servico = true;
    // Goods count only with an ICMS rate above zero: a service item beside an untaxed goods item
    // does not make the invoice mixed.
    if (ps == u"P" && item.d("NFI_ALIQUOTAICMS") > 0) mercadoria = true;
  }
  const bool mista = servico && mercadoria;
  const bool st = !nota.nulo("NF_BASEICMSSUBSTITUICAO") && nota.d("NF_BASEICMSSUBSTITUICAO") > 0;
  // The state registration is repeated in the fourth field when the invoice has a substitution
  // base above zero. A mixed invoice repeats the municipal registration and the CNAE in the last
  // two fields, which otherwise stay empty.
  return campos(QStringLiteral("C|"),
                {TextoLimpo(e.s("EMP_RAZAO")), TextoLimpo(e.s("EMP_DESCRICAO")), e.s("EMP_INSCRICAO"),
                 st ? e.s("EMP_INSCRICAO") : QString(), e.s("EMP_INSCMUNICIPAL"), e.s("EMP_CNAE"), e.s("EMP_CRT"),
                 mista ? e.s("EMP_INSCMUNICIPAL") : QString(), mista ? e.s("EMP_CNAE") : QString()});
}

QString GeradorTXT::registroC05(const Linha& e) {
  // The city is looked up by name and state together. If it is not found, its code is left empty
  // while the name stored with the company is still written.
  const auto cid = cidade(e.s("EMP_CIDADE"), e.s("EMP_ESTADO"));
  return campos(QStringLiteral("C05|"),
                {TextoLimpo(e.s("EMP_ENDERECO")), e.s("EMP_NUMERO"), QString(), TextoLimpo(e.s("EMP_BAIRRO")),
                 cid ? cid->s("CID_CODMUNIBGE") : QString(), TextoLimpo(e.s("EMP_CIDADE")), e.s("EMP_ESTADO"),
                 e.s("EMP_CEP"), QString(), QString(), SomenteNumeros(e.s("EMP_TELEFONE"))});
}

// Decides whether the stored registration is written or left empty. The cases are tried in order
// and the first that fits decides: a return, a delivery address, a natural person, and then
// everyone else, whose registration is written as it stands.
QString GeradorTXT::ieDestinatario(const Linha& nota, const std::optional<Linha>& cli) {
  const QString ie = nota.s("NF_CLIIE");
  if (marcado(nota.s("NF_DEVOLUCAO")))
    return !ie.trimmed().isEmpty() && nota.s("NF_CLICGC").size() == 14 ? ie : QString();
  if (ie.trimmed().isEmpty()) return {};
  const bool ieRg = cli && cli->s("CLI_IERGNFE") == u"True";
  if (!nota.s("NF_CODENDERECO").trimmed().isEmpty()) {
    const auto end =
        umaLinha(c_, QStringLiteral("SELECT CLIE_PESSOA FROM CLIENDERECO WHERE CLIE_CLIENTE = :C AND CLIE_CODIGO = :E"),
                 {{"C", nota.s("NF_CLIENTE")}, {"E", nota.s("NF_CODENDERECO")}});
    // A delivery address that is no longer registered leaves the registration out, whatever the
    // customer's own data say.
    if (!end) return {};
    return end->s("CLIE_PESSOA") == u"J" || ie.size() > 9 || ieRg ? ie : QString();
  }
  const QString cf = nota.s("NF_CLIENTEFORNECEDOR").trimmed();
  // A customer of type "F" is treated as a natural person only while the invoice is not flagged as
  // addressed to a supplier. Without a customer row this is false and the registration is written.
  const bool pessoaFisica = cli && cli->s("CLI_TIPOCGCCPF") == u"F" && (cf.isEmpty() || cf == u"False");
  if (!pessoaFisica) return ie;
  if (parametroNao("4.18.361")) return ieRg ? ie : QString();
  // Length separates the cases: a text of nine characters or fewer is dropped and one of twelve is
  // kept, unless CLI_IERGNFE is "True", which keeps any length.
  return ie.size() > 9 || ieRg ? ie : QString();
}

QStringList GeradorTXT::registrosDestinatario(const Linha& nota, const Linha& e) {
  const QString codigo = nota.s("NF_CLIENTE");
  const auto cli = cliente(codigo);
  // The supplier is searched here only when no customer has the code. An invoice addressed to a
  // supplier may still share its code with a customer, which is why the supplier is looked up
  // again further down.
  const auto forn = cli ? std::nullopt : fornecedor(codigo);
  if (!cli && !forn) return {};
  const bool pelaFornecedora = destinatarioFornecedor(nota);
  const QString uf = nota.s("NF_CLIUF");
  const bool exterior = uf.trimmed() == u"EX";

  QString indicador;
  if (pelaFornecedora)
    indicador = forn ? forn->s("FOR_INDIEDEST") : fornecedor(codigo).value_or(Linha()).s("FOR_INDIEDEST");
  else
    indicador = cli ? cli->s("CLI_INDIEDEST") : QString();
  bool inteiro = false;
  const int ind = indicador.trimmed().toInt(&inteiro);
  // Text that is not a whole number, zero, negatives and 3 all become "9"; other numbers are
  // rewritten without blanks or leading zeros, so " 01" gives "1".
  indicador = !inteiro || ind <= 0 || ind == 3 ? QStringLiteral("9") : QString::number(ind);
  const QString suframa = cli ? cli->s("CLI_SUFRAMA") : QString();

  QStringList linhas;
  linhas << campos(QStringLiteral("E|"), {TextoLimpo(nota.s("NF_CLIRAZAO")), ieDestinatario(nota, cli),
                                          suframa.trimmed().isEmpty() ? QString() : SomenteNumeros(suframa), indicador,
                                          exterior ? nota.s("NF_CLIIE") : QString()});
  const QString cgc = nota.s("NF_CLICGC");
  if (uf == u"EX")
    linhas << QStringLiteral("E03|00000000000000");
  else
    linhas << (cgc.size() == 14 ? QStringLiteral("E02|") : QStringLiteral("E03|")) + cgc;

  // Number and complement: the supplier's, the delivery address's or the customer's.
  const bool entrega = !nota.s("NF_CODENDERECO").trimmed().isEmpty();
  QString numero, complemento;
  const QString distrito = cli ? cli->s("CLI_DISTRITO") : QString();
  if (pelaFornecedora) {
    numero = LimpaCaracteres(fornecedor(codigo).value_or(Linha()).s("FOR_NUMERO"));
  } else if (entrega) {
    const auto end =
        umaLinha(c_, QStringLiteral("SELECT CLIE_NUMERO FROM CLIENDERECO WHERE CLIE_CLIENTE = :C AND CLIE_CODIGO = :E"),
                 {{"C", codigo}, {"E", nota.s("NF_CODENDERECO")}});
    // With a delivery address the customer's own complement is not used, as it belongs to another
    // address; only the district is carried over. If the address is not found, number and
    // complement both stay empty.
    if (end) {
      numero = LimpaCaracteres(end->s("CLIE_NUMERO"));
      if (!distrito.trimmed().isEmpty()) complemento = QStringLiteral("Distrito: ") + distrito;
    }
  } else if (cli) {
    numero = LimpaCaracteres(cli->s("CLI_NUMERO"));
    complemento = cli->s("CLI_COMPLEMENDER");
    if (!distrito.trimmed().isEmpty()) complemento += QStringLiteral(" - Distrito: ") + distrito;
  }
  const auto cid = cidade(nota.s("NF_CLICIDADE"), uf);
  // What makes the city foreign is a country code in its own row, not the state EX. The two tests
  // are separate, and each governs different fields of E05.
  const bool cidadeExterior = cid && !cid->s("CID_CODPAIS").trimmed().isEmpty();
  QString pais = QStringLiteral("Brasil");
  if (cidadeExterior) {
    pais = RetornaPaisCidade(c_, cid->s("CID_CODPAIS"), cid->s("CID_DESCRICAO"));
  }
  const QString telefone = nota.s("NF_CLITELEFONE");
  // The complement is cut at 60 characters. A phone starting with "0" loses that zero and keeps at
  // most the ten characters after it: "01133334444" gives "1133334444". Country 1058 is the code
  // of Brazil and goes with the default name above.
  linhas << campos(
      QStringLiteral("E05|"),
      {TextoLimpo(TextoAntesDaVirgula(nota.s("NF_CLIENDERECO"))), numero, complemento.left(60),
       TextoLimpo(nota.s("NF_CLIBAIRRO")),
       uf == u"EX" ? QStringLiteral("9999999") : (cid ? cid->s("CID_CODMUNIBGE") : QString()),
       cidadeExterior ? QStringLiteral("EXTERIOR") : TextoLimpo(cid ? cid->s("CID_DESCRICAO") : nota.s("NF_CLICIDADE")),
       cidadeExterior ? QStringLiteral("EX") : uf, nota.s("NF_CLICEP"),
       cidadeExterior ? cid->s("CID_CODPAIS") : QStringLiteral("1058"), pais,
       SomenteNumeros(telefone.startsWith(u'0') ? telefone.mid(1, 10) : telefone)});
  return linhas;
}

}  // namespace nfevendrino
