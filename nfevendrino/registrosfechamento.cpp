// The records that close an invoice after its totals: transport (X, X03, X04/X05, X18, X26) of an NF-e,
// billing (Y, Y02, Y07) or an NFC-e's payments (Y10), additional information (Z) and export (ZA).
#include "nfevendrino/cargatributaria.h"
#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/textotxt.h"
#include "platform/core/format.h"

namespace nfevendrino {

namespace {

// Text for the messages of record Z. The numeric fields of the records go through decimal()
// instead, so a change of format here touches what people read and leaves the layout's numbers
// alone.
QString dinheiro(double v) {
  return vd::formatFloat(u"0.00", v);
}

// Adds the bar after the identifier itself, so callers pass it bare: "Y02" with "1" and "10.00"
// gives "Y02|1|10.00". No bar follows the last value.
QString juntos(const QString& identificador, const QStringList& valores) {
  return identificador + u'|' + valores.join(u'|');
}

// A null or unreadable date comes out as empty text, because an invalid QDate formats to nothing.
QString dataDoCampo(const QVariant& v) {
  return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

// Lines X and X26 are written whether or not there is a carrier; the carrier's name, document and
// vehicle lines depend on its row in TRANSP. The vehicle line draws on both sides: plate and state
// from the invoice, ANTT code from the carrier.
QStringList GeradorTXT::registrosTransporte(const Linha& nota) {
  QStringList linhas{QStringLiteral("X|") + nota.s("NF_TIPOFRETE")};
  const auto tra =
      umaLinha(c_, QStringLiteral("SELECT * FROM TRANSP WHERE TRA_CODIGO = :C"), {{"C", nota.s("NF_TRANSPORTADORA")}});
  if (tra) {
    const QString ender = TextoLimpo(tra->s("TRA_ENDERECO")) + u' ' + TextoLimpo(tra->s("TRA_NUMERO")) + u' ' +
                          TextoLimpo(tra->s("TRA_BAIRRO"));
    linhas << juntos(QStringLiteral("X03"), {TextoLimpo(tra->s("TRA_RAZAO")), TextoLimpo(tra->s("TRA_IE")), ender,
                                             TextoLimpo(tra->s("TRA_ESTADO")), TextoLimpo(tra->s("TRA_CIDADE"))});
    // Cleaned before the test below, which counts its characters: punctuation left in would make
    // an 11-digit CPF look longer than 11.
    const QString documento = LimpaCaracteres(SomenteNumeros(tra->s("TRA_CGC")).trimmed());
    const QString pessoa = tra->s("TRA_TIPOPESSOA");
    // The registered kind of person decides first; the length is consulted when the kind is
    // neither J nor F. With a blank kind, a 14-digit CNPJ goes to X04 and an 11-digit CPF to X05.
    const bool juridica = pessoa == u"J" || (pessoa != u"F" && documento.size() > 11);
    linhas << (juridica ? QStringLiteral("X04|") : QStringLiteral("X05|")) + documento;
    QString placa = nota.s("NF_PLACA");
    // Takes out the first hyphen: "ABC-1234" becomes "ABC1234". Without a hyphen indexOf gives -1,
    // and the length of 0 then makes the call remove nothing.
    placa.remove(placa.indexOf(u'-'), placa.contains(u'-') ? 1 : 0);
    placa = LimpaCaracteres(placa.trimmed()).toUpper();
    // A carrier without a plate on the invoice still has its X03 and document lines, but no
    // vehicle line.
    if (!placa.isEmpty()) {
      const QString antt = tra->s("TRA_CODIGOANTT").trimmed();
      // The ANTT code brings its own closing bar, so a missing one adds no empty field:
      // "X18|ABC1234|SP|" without it, "X18|ABC1234|SP|123|" with it.
      linhas << QStringLiteral("X18|") + placa + u'|' + TextoLimpo(nota.s("NF_ESTADO")).toUpper() + u'|' +
                    (antt.isEmpty() ? QString() : antt + u'|');
    }
  }
  // The quantity of volumes loses its fraction by truncation, not rounding: 2.9 is written as 2.
  // The empty fourth value holds its place so that the net and gross weights stay fifth and sixth.
  linhas << juntos(QStringLiteral("X26"), {QString::number(qint64(nota.d("NF_QTDE"))), TextoLimpo(nota.s("NF_ESPECIE")),
                                           TextoLimpo(nota.s("NF_MARCA")), QString(), decimal(nota.d("NF_PESOLIQUIDO")),
                                           decimal(nota.d("NF_PESOBRUTO"))});
  return linhas;
}

// Besides returning the billing lines, this fills textoParcelas_, which registroZ later places in
// the additional information. It must therefore run before registroZ. The NFC-e path returns early
// and adds nothing to that text.
QStringList GeradorTXT::registrosCobranca(const Linha& nota) {
  const bool tipoP = tipoEmpresaP();
  QString sql = QStringLiteral("SELECT * FROM NFVENCS WHERE NFV_EMPRESA = :E AND NFV_NF = :N");
  vd::Params p{{"E", a_.Empresa}, {"N", a_.NumeroNota.trimmed()}};
  // With installation kind "P" the instalments are found by company and number alone, so rows of
  // different note types under one number come together. The parameter :T is bound only when the
  // SQL holds it.
  if (!tipoP) {
    sql += QStringLiteral(" AND NFV_TIPO = :T");
    p.set(QStringLiteral("T"), a_.TipoNota);
  }
  const vd::ResultSet parcelas =
      c_.select(sql + QStringLiteral(" ORDER BY NFV_EMPRESA, NFV_NF, NFV_TIPO, NFV_VENCDATA, NFV_DOCTO"), p);
  QStringList linhas{QStringLiteral("Y")};
  const QString indicador = nota.s("NF_INDPAG");
  // With a payment indicator other than 1 or 2 the group is the bare line Y: no instalments, no
  // NFC-e payments and no due dates in the additional information.
  if (indicador != u"1" && indicador != u"2") return linhas;
  // Zero and negative amounts become an empty field instead of "0.00".
  auto positivo = [&](double v) { return v > 0 ? decimal(v) : QString(); };
  if (a_.TipoNota == u"NC") {
    for (int i = 0; i < parcelas.rows.size(); ++i) {
      const Linha v(parcelas, i);
      // The payment form is reached through the description stored on the instalment, not through
      // a code, so renaming an entry of COBRA breaks the link with instalments already saved under
      // the old text.
      const QString forma = c_.selectValue(c_.selectFirst(1, QStringLiteral("COB_FORMPAGNFCE"),
                                                          QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :COBRA")),
                                           {{"COBRA", v.s("NFV_COBRANCA")}})
                                .toString();
      linhas << juntos(QStringLiteral("Y10"),
                       {positivo(v.d("NFV_VALOR")), LimpaCaracteres(forma.toUpper()), v.s("NFV_CAUTCARTAO"),
                        LimpaCaracteres(v.s("NFV_BANDEIRACAR").toUpper())});
    }
    return linhas;
  }
  // Variants P (installation kind "P") and A (instalment numbers are the invoice's) keep the document as
  // stored and write "Y07 "; variant B cleans it.
  const bool variantePA = tipoP || parametroSim("4.18.229");
  auto documento = [&](const Linha& v) { return variantePA ? v.s("NFV_DOCTO") : LimpaCaracteres(v.s("NFV_DOCTO")); };
  // A lone instalment can also be told as the bill itself. Its amount stands in the second and
  // fourth places with the third left empty: 500 reads as the full amount and again as the net
  // one, with no discount between them.
  if (parametroSim("4.18.319") && parcelas.rows.size() == 1) {
    const Linha v(parcelas, 0);
    linhas << juntos(QStringLiteral("Y02"),
                     {documento(v), positivo(v.d("NFV_VALOR")), QString(), positivo(v.d("NFV_VALOR"))});
  }
  const bool vencimentoNosAdicionais = parametroSim("4.18.201");
  for (int i = 0; i < parcelas.rows.size(); ++i) {
    const Linha v(parcelas, i);
    linhas << juntos(variantePA ? QStringLiteral("Y07 ") : QStringLiteral("Y07"),
                     {documento(v), FormataDataTXT(v.v("NFV_VENCDATA")), positivo(v.d("NFV_VALOR"))});
    // Each instalment takes exactly 59 characters: 60 blanks are appended and the result is cut,
    // so the entries line up. Labels and date use 41 of them, leaving 18 for document and amount
    // together. Document "1234-1" with 100.00 uses 12 of those and is followed by 6 blanks; longer
    // content loses its end.
    if (vencimentoNosAdicionais)
      textoParcelas_ += (QStringLiteral(" PARCELA: ") + v.s("NFV_DOCTO") + QStringLiteral(" VENCIMENTO: ") +
                         dataDoCampo(v.v("NFV_VENCDATA")) + QStringLiteral(" VLR: R$") +
                         vd::formatFloat(u"0.00", v.d("NFV_VALOR")) + QString(60, u' '))
                            .left(59);
  }
  return linhas;
}

// Gathers the messages of the distinct operation natures used by the items, so ten items of one
// nature bring its message once. The messages are joined with nothing between them, and the query
// sets no order for them.
QString GeradorTXT::textoNaturezas() {
  // Bound values: a number holding a quote reads as itself.
  const vd::ResultSet cfops =
      c_.select(QStringLiteral("SELECT DISTINCT(NFI_NATUREZAOPERACAO) FROM NFITENS WHERE NFI_EMPRESA = :E AND "
                               "NFI_CODIGO = :N AND NFI_TIPO = :TIPO"),
                {{"E", a_.Empresa}, {"N", a_.NumeroNota.trimmed()}, {"TIPO", a_.TipoNota}});
  QString texto;
  for (const QVariantList& r : cfops.rows) {
    const auto nat = natureza(r.value(0).toString());
    if (nat && !nat->s("NAT_MENSAGEMADICIONAL").isEmpty()) texto += TextoLimpo(nat->s("NAT_MENSAGEMADICIONAL"));
  }
  return texto;
}

QString GeradorTXT::textoTributosAproximados(const Linha& nota) {
  const TributosAproximados t = CalculaTributosAproximados(c_, nota.d("NF_PORDESCONTO"), itensDoTipo());
  // The text needs both a federal amount and a base above zero. State or municipal tax alone does
  // not produce it.
  if (!(t.Federais > 0 && t.Base > 0)) return {};
  // This mask groups the thousands, unlike the one in dinheiro().
  auto f = [](double v) { return vd::formatFloat(u",0.00", v); };
  const QString fonte = QStringLiteral(" Fonte: ") + t.Fonte + QStringLiteral("  ") + t.Chave;
  // A municipal amount other than zero switches to the short labels with three parts; otherwise
  // the sentence names just the federal and state shares.
  if (t.Municipais != 0)
    return QStringLiteral("Trib aprox R$:") + f(t.Federais) + QStringLiteral(" Fed, ") + f(t.Estaduais) +
           QStringLiteral(" Est, ") + f(t.Municipais) + QStringLiteral(" Mun") + fonte;
  return QStringLiteral("Trib aprox R$:") + f(t.Federais) + QStringLiteral(" Federal e ") + f(t.Estaduais) +
         QStringLiteral(" Estadual") + fonte;
}

// Returns empty text unless the parameter, the client's right to the credit and the company's tax
// regime agree. The conditions come before the sums because passing them also sets credito_, so
// the order matters for more than speed.
QString GeradorTXT::textoSimplesNacional(const Linha& nota, const std::optional<Linha>& cliente, const Linha& emp) {
  const QString mensagem = ParametroNFe(c_, QStringLiteral("4.18.237")).value_or(QString());
  const bool somenteICMS = mensagem == u"Somente Mens. ICMS";
  if (!(mensagem == u"Sim" || somenteICMS) || !cliente || cliente->s("CLI_APROVCREDICMSSIMPLES") != u"True") return {};
  const QString crt = emp.s("EMP_CRT");
  if (crt != u"1" && crt != u"2") return {};
  // With this parameter on, the company named by the invoice must also carry the flag
  // EMP_OCULTARICMS; if its row is not found, no text is written.
  if (parametroSim("4.18.270")) {
    const auto dona = umaLinha(c_, QStringLiteral("SELECT EMP_OCULTARICMS FROM EMPRESA WHERE EMP_CODIGO = :C"),
                               {{"C", nota.s("NF_EMPRESA")}});
    if (!dona || dona->s("EMP_OCULTARICMS") != u"True") return {};
  }
  // Kept as a side effect and not used in the sentence below, whose amount is worked out from the
  // eligible items and the company's rate.
  credito_ = CalculaCreditoICMSSimples(c_, a_.Empresa, a_.NumeroNota.trimmed(), a_.TipoNota);
  // Only items whose nature grants the credit enter the sum. The inner join also drops an item
  // whose nature is not registered, and a sum over no rows reads as zero.
  double elegivel =
      c_.selectValue(QStringLiteral("SELECT SUM(I.NFI_VLRTOTAL) FROM NFITENS I JOIN NATOPER N ON N.NAT_CODIGO = "
                                    "I.NFI_NATUREZAOPERACAO WHERE I.NFI_EMPRESA = :E AND I.NFI_CODIGO = :N AND "
                                    "I.NFI_TIPO = :T AND N.NAT_CREDITOICMSSN = 'True'"),
                     {{"E", a_.Empresa}, {"N", a_.NumeroNota.trimmed()}, {"T", a_.TipoNota}})
          .toDouble();
  const double descontoPedido =
      c_.selectValue(QStringLiteral("SELECT PEDV_PORDESCONTO FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                     {{"E", a_.Empresa}, {"P", nota.s("NF_PEDIDO")}})
          .toDouble();
  // The order's discount comes off the eligible total before the rate is applied. Items of 1000
  // with a 10% discount leave 900, and a company rate of 1.25 then gives a credit of 11.25.
  if (descontoPedido > 0) elegivel -= elegivel * descontoPedido / 100;
  const double aliquota = emp.d("EMP_ICMSSIMPLESNACIONAL");
  const QString inicio = somenteICMS
                             ? QStringLiteral("Permite o aproveitamento do crédito de ICMS no valor de R$ ")
                             : QStringLiteral(
                                   "I - Documento emitido por ME ou EPP optante pelo Simples Nacional. II - Não gera "
                                   "direito a crédito fiscal de ISS e IPI. III - Permite o aproveitamento do crédito "
                                   "de ICMS no valor de R$ ");
  return inicio + dinheiro(aliquota / 100 * elegivel) + QStringLiteral(" ,correspondente à alíquota de ") +
         dinheiro(aliquota) + u'%' + QStringLiteral(" nos termos do Art. 23 da LC 123.");
}

// Builds the two fields of record Z, or returns empty text when there is nothing to tell. It reads
// what earlier steps left behind: somas_ from the items, totais_ from the totals and
// textoParcelas_ from the billing. Calling it sooner would drop those texts or print wrong
// amounts.
QString GeradorTXT::registroZ(const Linha& nota) {
  const auto emp = empresa();
  const auto cli = cliente(nota.s("NF_CLIENTE"));
  const QString naturezas = textoNaturezas();
  const QString aproximados = textoTributosAproximados(nota);
  const QString codigoCliente =
      parametroSim("4.18.515") ? QStringLiteral("Código do Cliente: ") + nota.s("NF_CLIENTE") + u' ' : QString();
  const double descSuframa = nota.d("NF_DESCSUFRAMA");
  // Both a SUFRAMA registration on the client and a discount percentage on the invoice are needed.
  if (cli && !cli->s("CLI_SUFRAMA").trimmed().isEmpty() && descSuframa != 0) {
    const QString inscricao = QStringLiteral(" INSCRICAO SUFRAMA - ") + cli->s("CLI_SUFRAMA");
    // With taxation rules the amount is the one already totalled; otherwise it is the percentage
    // of the gross items, so 7% of 1000 prints 70. The percentage shown is the invoice's in both
    // cases.
    textoSuframa_ = UsaTributacaoES(c_, tipoBanco_)
                        ? QStringLiteral(" ABATIMENTO - SUFRAMA ") + dinheiro(descSuframa) +
                              QStringLiteral("% ---> R$ ") + dinheiro(totais_.Suframa) + inscricao
                        : QStringLiteral(" ABATIMENTO ICMS ") + dinheiro(descSuframa) + QStringLiteral("% ---> R$ ") +
                              dinheiro(descSuframa / 100 * totais_.ItensBruto) + inscricao;
  }
  const QString adicionais = nota.s("NF_ADICIONAIS").trimmed();
  const QString mensagemSimples = ParametroNFe(c_, QStringLiteral("4.18.237")).value_or(QString());
  // Repeats the first conditions of textoSimplesNacional without its tests on the company. It can
  // open the record although that method then returns no sentence.
  const bool simples = (mensagemSimples == u"Sim" || mensagemSimples == u"Somente Mens. ICMS") && cli &&
                       cli->s("CLI_APROVCREDICMSSIMPLES") == u"True";
  // A lone "." in NF_ADICIONAIS counts as empty. The messages of the client and of its tax group
  // are not among these conditions, so they appear when some other text opens the record.
  const bool escreve = (!adicionais.isEmpty() && adicionais != u".") || !somas_.Adicionais.trimmed().isEmpty() ||
                       !nota.s("NF_ADICIONAISCORPO").trimmed().isEmpty() || !somas_.MensagemCST.trimmed().isEmpty() ||
                       !textoSuframa_.trimmed().isEmpty() || !textoParcelas_.trimmed().isEmpty() ||
                       !naturezas.trimmed().isEmpty() || !aproximados.trimmed().isEmpty() ||
                       !codigoCliente.trimmed().isEmpty() || simples;
  if (!escreve) return {};

  QString fiscal = somas_.MensagemCST.trimmed();
  if (a_.TipoNota == u"NC" && opcoes.modo == ModoEmissao::OffLine)
    fiscal += QStringLiteral(
        " Forma de Emissão da NFC-e é Offline e sua consulta estará disponível após 24 horas. Qualquer dúvida ou "
        "problema técnico que houve será substituida por outra sem aviso prévio. Obrigado pela preferência ");
  const QString servico = nota.s("NF_ADICIONALSERVICO").trimmed();
  // The service text needs an item marked as a service, which textosDoItem notes in somas_.Servico
  // while the items are written. A lone "." again means no text.
  if (somas_.Servico && !servico.isEmpty() && servico != u".") fiscal += QStringLiteral(", ") + servico;
  // The sum holds the tax at the items' full rates and the total holds what was charged; the
  // difference is the deferred part. With 180 against 120 the text tells 60. The sum is built
  // under this same parameter, in textosDoItem.
  if (parametroSim("4.18.174") && somas_.ICMSDiferido - totais_.ICMS > 0)
    fiscal += QStringLiteral(" ICMS Diferido em R$ ") + dinheiro(somas_.ICMSDiferido - totais_.ICMS);
  fiscal += textoSuframa_;
  if (emp) fiscal += textoSimplesNacional(nota, cli, *emp);
  if (cli && !cli->s("CLI_MENSADICIONALNFE").isEmpty()) fiscal += u' ' + cli->s("CLI_MENSADICIONALNFE");
  if (cli && !cli->nulo("CLI_IDGRUPOTRIBPESSOA")) {
    const QString grupo =
        c_.selectValue(QStringLiteral("SELECT GTPS_MENSAGEMADICIONALNFE FROM GRUPOTRIBPESSOA WHERE GTPS_ID = :ID"),
                       {{"ID", cli->v("CLI_IDGRUPOTRIBPESSOA")}})
            .toString();
    if (!grupo.isEmpty()) fiscal += u' ' + grupo;
  }

  QString fisco;
  // A lone "." silences NF_ADICIONAIS2 as well, since both are joined in one expression.
  if (TextoLimpo(adicionais) != u".") fisco = u' ' + LimpaCaracteres(adicionais + TextoLimpo(nota.s("NF_ADICIONAIS2")));
  // The limit of 5000 applies to the natures' text, not to the whole field.
  if (!naturezas.trimmed().isEmpty()) fisco = fisco.trimmed() + u' ' + naturezas.left(5000);
  QString complementar;
  // Texts gathered from the products take the place of the invoice's body texts: the body fields
  // are written only when the products brought none. The customer code and approximate taxes lead
  // in both layouts, and the instalments close them.
  if (!somas_.Adicionais.trimmed().isEmpty())
    complementar = codigoCliente + aproximados + TextoLimpo(somas_.Adicionais) + TextoLimpo(fiscal) + textoParcelas_;
  else
    complementar = codigoCliente + aproximados + u' ' + TextoLimpo(fiscal) + u' ' +
                   nota.s("NF_ADICIONAISCORPO").trimmed() + TextoLimpo(nota.s("NF_ADICIONAISCORPO2")) +
                   TextoLimpo(nota.s("NF_ADICIONAISCORPO3")) + textoParcelas_;
  // The cut falls on the end of the field, so with long texts the instalments are the first to be
  // lost.
  return QStringLiteral("Z|") + fisco + u'|' + complementar.left(5000);
}

// Runs after RegistrosItens and the totals, because registroZ reads both. Billing comes before Z,
// which needs the instalment text, and that text is emptied first because billing appends to it: a
// second call would otherwise repeat the instalments.
QStringList GeradorTXT::RegistrosFechamento(const Linha& nota) {
  textoParcelas_.clear();
  QStringList linhas;
  // An NFC-e carries no transport lines, not even the bare X.
  if (a_.TipoNota != u"NC") linhas << registrosTransporte(nota);
  linhas << registrosCobranca(nota);
  const QString z = registroZ(nota);
  if (!z.isEmpty()) linhas << z;
  // Export data requires a recipient in "EX" and a filled state of exit. The two places may be
  // blank and then leave empty fields.
  if (nota.s("NF_CLIUF").trimmed() == u"EX" && !nota.s("NF_UFSAIDAPAIS").trimmed().isEmpty())
    linhas << juntos(QStringLiteral("ZA"), {nota.s("NF_UFSAIDAPAIS").trimmed(), nota.s("NF_XLOCEXPORTA").trimmed(),
                                            nota.s("NF_XLOCDESPACHO").trimmed()});
  return linhas;
}

}  // namespace nfevendrino
