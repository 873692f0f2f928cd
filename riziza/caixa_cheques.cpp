/*
 * Keeps the cheque register in CONTCHEQUE and turns a returned cheque into an instalment in
 * PEDIVEV. Rows become Cheque values through one conversion, which turns the stored empty date
 * into an invalid QDate; writing turns it back. Saving and deleting read the row again by its
 * number inside the transaction and then address it by its full key, so the caller need not know
 * that key. Saving a returned cheque writes the instalment in the same transaction.
 */
#include "riziza/caixa_cheques.h"

#include <stdexcept>

#include "riziza/caixa_livro.h"

namespace riziza {

namespace {

// The key columns of a cheque entered here carry no payment; the due date of that empty payment is the
// suite's empty date.
const QDate kDataVazia(1899, 12, 30);

// Date columns the cheque's indices use hold the empty date rather than nothing.
QDate data(const QDate& d) {
  // The counterpart of the conversion in deLinha: an invalid date is stored as the empty date, and
  // a valid one is stored unchanged.
  return d.isValid() ? d : kDataVazia;
}

Cheque deLinha(const Row& r) {
  auto t = [&](const char* c) { return asText(r.value(QString::fromLatin1(c))); };
  // The stored empty date comes back as an invalid QDate, so callers test isValid() alone. Whoever
  // builds a key from the result must put the empty date back, or the comparison would not find
  // the row.
  auto d = [&](const char* c) {
    const QDate v = asDate(r.value(QString::fromLatin1(c)));
    return v == kDataVazia ? QDate() : v;
  };
  Cheque c;
  c.pedido = t("CH_PNUMEROPED");
  c.cliente = t("CH_PCLIENTE");
  c.documento = t("CH_PDOCTO");
  c.vencimentoPagamento = d("CH_PVENCDATA");
  c.numero = t("CH_NUMERO");
  c.entrada = d("CH_ENTRADA");
  c.vencimento = d("CH_VENCIMENTO");
  c.saida = d("CH_SAIDA");
  c.endossante = t("CH_ENDOSSANTE");
  c.assinante = t("CH_ASSINANTE");
  c.banco = t("CH_BANCO");
  c.numeroCheque = t("CH_NUMEROCHEQUE");
  c.valor = valorCaixa(r.value(QStringLiteral("CH_VALOR")));
  c.destino = t("CH_DESTINO");
  c.descDestino = t("CH_DESCDESTINO");
  // Kept as text: exactly "True" counts as true, and another spelling or an empty column as false.
  c.processa = t("CH_PROCESSA") == u"True";
  c.cmc7 = t("CH_CMC7");
  // The parts are given in the order of the fields of Cmc7. The fourth is left empty because none
  // of these code columns supplies it.
  c.cmc7Codigos = {t("CH_CODBANCO"), t("CH_CODAGENCIA"), t("CH_COMPENSACAO"), QString(), t("CH_CODCONTACORRENTE")};
  return c;
}

const QString kColunas = QStringLiteral("*");

}  // namespace

std::optional<Cmc7> leCmc7(const QString& linha) {
  // At least 34 characters are needed; 33 give nothing. Positions count from 0 and the characters
  // are not checked to be digits. With "001" at 1 to 3, "1234" at 4 to 7, "018" at 10 to 12,
  // "000123" at 13 to 18, "12345" at 26 to 30 and "6" at 31, the bank is 001, the branch 1234 and
  // the account "12345-6".
  if (linha.size() <= 33) return std::nullopt;
  return Cmc7{linha.mid(1, 3), linha.mid(4, 4), linha.mid(10, 3), linha.mid(13, 6),
              linha.mid(26, 5) + QLatin1Char('-') + linha.mid(31, 1)};
}

// One more than the company's highest number, padded to six digits: "000041" gives "000042", and a
// company without cheques starts at "000001". The padding keeps text order equal to numeric order
// up to 999999. Nothing is written here.
QString RegistroCheques::proximoNumero() const {
  const auto r =
      db_.selectFirst(QStringLiteral("MAX(CH_NUMERO) AS N"), QStringLiteral("FROM CONTCHEQUE WHERE CH_PEMPRESA = :E"),
                      {{QStringLiteral("E"), empresa_}});
  const QString ultimo = r ? asText(r->value(QStringLiteral("N"))) : QString();
  return QStringLiteral("%1").arg(ultimo.isEmpty() ? 1 : ultimo.toInt() + 1, 6, 10, QLatin1Char('0'));
}

// Searches by company and number, which are only two of the six key columns; the other four come
// back in the Cheque, and grava and exclui take them from there.
std::optional<Cheque> RegistroCheques::busca(const QString& numero) const {
  const auto r = db_.selectFirst(kColunas, QStringLiteral("FROM CONTCHEQUE WHERE CH_PEMPRESA = :E AND CH_NUMERO = :N"),
                                 {{QStringLiteral("E"), empresa_}, {QStringLiteral("N"), numero}});
  if (!r) return std::nullopt;
  return deLinha(*r);
}

std::optional<QString> RegistroCheques::numeroDoCheque(const QString& numeroCheque) const {
  // Cheques of different banks can carry the same printed number, so the ordering makes the result
  // definite: the lowest register number wins.
  const auto r = db_.selectFirst(
      QStringLiteral("CH_NUMERO"),
      QStringLiteral("FROM CONTCHEQUE WHERE CH_PEMPRESA = :E AND CH_NUMEROCHEQUE = :C ORDER BY CH_NUMERO"),
      {{QStringLiteral("E"), empresa_}, {QStringLiteral("C"), numeroCheque}});
  if (!r) return std::nullopt;
  return asText(r->value(QStringLiteral("CH_NUMERO")));
}

std::optional<Cheque> RegistroCheques::mesmaConta(const Cmc7& c) const {
  // Finds an earlier cheque of the same account, the one with the lowest register number. Bank,
  // branch, clearing code and account must all match; the fourth part of the code is left out,
  // since it would tie the search to more than the account.
  const auto r = db_.selectFirst(
      kColunas,
      QStringLiteral("FROM CONTCHEQUE WHERE CH_PEMPRESA = :E AND CH_CODBANCO = :B AND CH_CODAGENCIA = :A AND "
                     "CH_COMPENSACAO = :P AND CH_CODCONTACORRENTE = :C ORDER BY CH_NUMERO"),
      {{QStringLiteral("E"), empresa_},
       {QStringLiteral("B"), c.banco},
       {QStringLiteral("A"), c.agencia},
       {QStringLiteral("P"), c.compensacao},
       {QStringLiteral("C"), c.conta}});
  if (!r) return std::nullopt;
  return deLinha(*r);
}

// Condition, parameters and order are built together so that they agree. A search by bank gives
// "CH_PEMPRESA = :E AND CH_BANCO = :V", ordered by company, bank and number. Column names come
// from the constants below, while the searched value is bound as a parameter.
std::vector<Cheque> RegistroCheques::lista(BuscaCheque busca, const QVariant& valor) const {
  QString where = QStringLiteral("CH_PEMPRESA = :E");
  QVariantMap p{{QStringLiteral("E"), empresa_}};
  QString ordem = QStringLiteral("CH_PEMPRESA, CH_NUMERO DESC");
  // Must be called at most once per search, because it adds one condition under the fixed name :V
  // and replaces the order.
  auto por = [&](const char* coluna) {
    where += QStringLiteral(" AND ") + QString::fromLatin1(coluna) + QStringLiteral(" = :V");
    p.insert(QStringLiteral("V"), valor);
    ordem = QStringLiteral("CH_PEMPRESA, ") + QString::fromLatin1(coluna) + QStringLiteral(", CH_NUMERO");
  };
  switch (busca) {
    case BuscaCheque::Numero:
      // Without a value the company's whole register is listed, with the highest number first; the
      // descending order is used in this case alone.
      if (valor.isValid()) por("CH_NUMERO");
      break;
    case BuscaCheque::Banco:
      por("CH_BANCO");
      break;
    case BuscaCheque::NumeroCheque:
      por("CH_NUMEROCHEQUE");
      break;
    case BuscaCheque::Entrada:
      por("CH_ENTRADA");
      break;
    case BuscaCheque::Saida:
      por("CH_SAIDA");
      break;
    case BuscaCheque::Vencimento:
      por("CH_VENCIMENTO");
      break;
    case BuscaCheque::Cmc7:
      por("CH_CMC7");
      break;
    // Drops the company condition and so lists the cheques of every company. The parameters are
    // cleared because the statement no longer contains :E.
    case BuscaCheque::Todos:
      where = QStringLiteral("1 = 1");
      p.clear();
      ordem = QStringLiteral("CH_PEMPRESA, CH_PNUMEROPED, CH_PCLIENTE, CH_PVENCDATA, CH_PDOCTO, CH_NUMERO");
      break;
  }
  std::vector<Cheque> r;
  for (const Row& l :
       db_.select(QStringLiteral("SELECT * FROM CONTCHEQUE WHERE ") + where + QStringLiteral(" ORDER BY ") + ordem, p))
    r.push_back(deLinha(l));
  return r;
}

// The names come from the cheques of every company, and a blank name is left out of the list.
QStringList RegistroCheques::bancos() const {
  QStringList r;
  for (const Row& l : db_.select(QStringLiteral("SELECT DISTINCT CH_BANCO AS BANCO FROM CONTCHEQUE ORDER BY 1")))
    if (!asText(l.value(QStringLiteral("BANCO"))).isEmpty()) r << asText(l.value(QStringLiteral("BANCO")));
  return r;
}

// Taken across companies like the banks, again without blanks.
QStringList RegistroCheques::descDestinos() const {
  QStringList r;
  for (const Row& l :
       db_.select(QStringLiteral("SELECT DISTINCT CH_DESCDESTINO AS DESTINO FROM CONTCHEQUE ORDER BY CH_DESCDESTINO")))
    if (!asText(l.value(QStringLiteral("DESTINO"))).isEmpty()) r << asText(l.value(QStringLiteral("DESTINO")));
  return r;
}

QString RegistroCheques::nomeCliente(const QString& codigo) const {
  // A blank code is answered without a query. The trimming serves this test only: the search uses
  // the code as given, and an unknown customer gives an empty name.
  if (codigo.trimmed().isEmpty()) return {};
  const auto r = db_.selectFirst(QStringLiteral("CLI_RAZAO"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                 {{QStringLiteral("C"), codigo}});
  return r ? asText(r->value(QStringLiteral("CLI_RAZAO"))) : QString();
}

// Inserts the cheque when its number is new to the company and updates it otherwise, as reported
// in novo. The cheque's own customer field is not written; the cliente argument is.
RegistroCheques::Gravado RegistroCheques::grava(const Cheque& c, const QString& cliente, const QDate& dataTrabalho) {
  Gravado g;
  db_.transaction([&] {
    // The row as it stands now: another station may have changed its payment key since it was loaded.
    const auto atual = busca(c.numero);
    g.novo = !atual;
    // The columns common to insert and update. An empty exit date is written as the empty date and
    // so clears an earlier one, unlike the entry and due dates, which an update leaves alone when
    // blank.
    const std::vector<std::pair<QString, QVariant>> campos{
        {QStringLiteral("CH_ENDOSSANTE"), c.endossante},
        {QStringLiteral("CH_ASSINANTE"), c.assinante},
        {QStringLiteral("CH_BANCO"), c.banco},
        {QStringLiteral("CH_NUMEROCHEQUE"), c.numeroCheque},
        {QStringLiteral("CH_VALOR"), c.valor.toDouble()},
        {QStringLiteral("CH_SAIDA"), data(c.saida)},
        {QStringLiteral("CH_DESTINO"), c.destino},
        {QStringLiteral("CH_DESCDESTINO"), c.descDestino},
        {QStringLiteral("CH_PCLIENTE"), cliente},
        {QStringLiteral("CH_PROCESSA"), c.processa ? QStringLiteral("True") : QStringLiteral("False")},
        {QStringLiteral("CH_CMC7"), c.cmc7},
        {QStringLiteral("CH_CODBANCO"), c.cmc7Codigos.banco},
        {QStringLiteral("CH_CODAGENCIA"), c.cmc7Codigos.agencia},
        {QStringLiteral("CH_COMPENSACAO"), c.cmc7Codigos.compensacao},
        {QStringLiteral("CH_CODCONTACORRENTE"), c.cmc7Codigos.conta},
    };
    if (atual) {
      auto linha = campos;
      // Dates left blank keep what the row had.
      if (c.entrada.isValid()) linha.emplace_back(QStringLiteral("CH_ENTRADA"), c.entrada);
      if (c.vencimento.isValid()) linha.emplace_back(QStringLiteral("CH_VENCIMENTO"), c.vencimento);
      // The condition uses the key as it was read, because CH_PCLIENTE is part of the key and also
      // among the columns being changed. Using the new customer there would miss the row whenever
      // the customer changes. An invalid payment date goes back to the empty date to match what is
      // stored.
      db_.atualiza(QStringLiteral("CONTCHEQUE"), linha,
                   {{QStringLiteral("CH_PEMPRESA"), empresa_},
                    {QStringLiteral("CH_PNUMEROPED"), atual->pedido},
                    {QStringLiteral("CH_PCLIENTE"), atual->cliente},
                    {QStringLiteral("CH_PVENCDATA"),
                     atual->vencimentoPagamento.isValid() ? atual->vencimentoPagamento : kDataVazia},
                    {QStringLiteral("CH_PDOCTO"), atual->documento},
                    {QStringLiteral("CH_NUMERO"), atual->numero}});
    } else {
      auto linha = campos;
      // A cheque entered here has no payment, so the order number and document of its key are
      // empty texts and the payment date is the empty date. The customer completes the key and is
      // already among the common columns.
      linha.insert(linha.begin(), {{QStringLiteral("CH_PEMPRESA"), empresa_},
                                   {QStringLiteral("CH_PNUMEROPED"), QString()},
                                   {QStringLiteral("CH_PVENCDATA"), kDataVazia},
                                   {QStringLiteral("CH_EMPORIGEM"), empresa_},
                                   {QStringLiteral("CH_PDOCTO"), QString()},
                                   {QStringLiteral("CH_NUMERO"), c.numero},
                                   {QStringLiteral("CH_ENTRADA"), data(c.entrada)},
                                   {QStringLiteral("CH_VENCIMENTO"), data(c.vencimento)}});
      db_.insere(QStringLiteral("CONTCHEQUE"), linha);
    }
    // Spaces around the word and its case do not matter, so " Devolvido " also creates the
    // instalment.
    if (c.destino.trimmed().compare(QStringLiteral("DEVOLVIDO"), Qt::CaseInsensitive) == 0) {
      // The instalment goes to the cheque's customer when it is known, else to the walk-in customer.
      QString cli = cliente.trimmed();
      const bool conhecido = !cli.isEmpty() && db_.selectFirst(QStringLiteral("CLI_CODIGO"),
                                                               QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                                               {{QStringLiteral("C"), cli}});
      // A blank code and a code without a customer row are treated alike. If INF_CLIENTE has no
      // row either, the customer stays empty.
      if (!conhecido) {
        const auto inf = db_.selectFirst(QStringLiteral("CLIENTEVISTA"), QStringLiteral("FROM INF_CLIENTE"));
        cli = inf ? asText(inf->value(QStringLiteral("CLIENTEVISTA"))) : QString();
      }
      // A blank date on the form means the stored one was kept, so the instalment must take it
      // from the row read above. A new cheque has no such row, and without a due date it ends in
      // the exception below.
      Cheque comVencimento = c;
      if (!comVencimento.vencimento.isValid() && atual) comVencimento.vencimento = atual->vencimento;
      if (!comVencimento.entrada.isValid() && atual) comVencimento.entrada = atual->entrada;
      // The instalment is keyed by its due date: a returned cheque without one cannot become an instalment.
      if (!comVencimento.vencimento.isValid()) throw std::invalid_argument("cheque devolvido sem vencimento");
      gravaParcelaDevolvida(comVencimento, cli, dataTrabalho);
      // Tells the caller which customer got the instalment; it is set for a returned cheque alone.
      g.clienteParcela = cli;
    }
  });
  return g;
}

void RegistroCheques::gravaParcelaDevolvida(const Cheque& c, const QString& cliente, const QDate& dataTrabalho) {
  // The instalment's account comes from this setting and is empty when the table has no row.
  const auto inf = db_.selectFirst(QStringLiteral("CONTABAIXACOM"), QStringLiteral("FROM INF_CLIENTE"));
  const QVariantMap chave{{QStringLiteral("E"), empresa_},
                          {QStringLiteral("C"), cliente},
                          {QStringLiteral("V"), c.vencimento},
                          {QStringLiteral("D"), c.numeroCheque}};
  const QVariantMap valores{
      {QStringLiteral("L"), dataTrabalho},
      {QStringLiteral("VL"), c.valor.toDouble()},
      {QStringLiteral("O"), c.descDestino},
      {QStringLiteral("CT"), inf ? asText(inf->value(QStringLiteral("CONTABAIXACOM"))) : QString()}};
  // Key and values share one map, so their parameter names must stay different: V is the due date
  // and VL the amount, C the customer and CT the account.
  QVariantMap p = chave;
  p.insert(valores);
  // Update first, insert if no row matched: saving the same returned cheque again refreshes its
  // instalment instead of adding a second. The key is the company, an empty order number, the
  // customer, the due date and the cheque's printed number. The update also sets the instalment
  // back to not settled.
  const int n = db_.exec(
      QStringLiteral("UPDATE PEDIVEV SET PEDVV_DATALANCTO = :L, PEDVV_BAIXADOSN = 'N', PEDVV_VALOR = :VL, "
                     "PEDVV_COBRANCA = 'CHEQUE DEV', PEDVV_OBSERVA = :O, PEDVV_CONTA = :CT WHERE PEDVV_EMPRESA = :E "
                     "AND PEDVV_NUMEROPED = '' AND PEDVV_CLIENTE = :C AND PEDVV_VENCDATA = :V AND PEDVV_DOCTO = :D"),
      p);
  if (n > 0) return;
  // The holder and the generation date are written on insertion alone, so a later save leaves them
  // as they are. A missing entry date is stored as null here, not as the empty date used in
  // CONTCHEQUE.
  db_.insere(QStringLiteral("PEDIVEV"),
             {{QStringLiteral("PEDVV_EMPRESA"), empresa_},
              {QStringLiteral("PEDVV_NUMEROPED"), QString()},
              {QStringLiteral("PEDVV_CLIENTE"), cliente},
              {QStringLiteral("PEDVV_VENCDATA"), c.vencimento},
              {QStringLiteral("PEDVV_DOCTO"), c.numeroCheque},
              {QStringLiteral("PEDVV_PORTADOR"), QStringLiteral("VESKARO")},
              {QStringLiteral("PEDVV_GERACAO"), c.entrada.isValid() ? QVariant(c.entrada) : QVariant()},
              {QStringLiteral("PEDVV_DATALANCTO"), dataTrabalho},
              {QStringLiteral("PEDVV_BAIXADOSN"), QStringLiteral("N")},
              {QStringLiteral("PEDVV_VALOR"), c.valor.toDouble()},
              {QStringLiteral("PEDVV_COBRANCA"), QStringLiteral("CHEQUE DEV")},
              {QStringLiteral("PEDVV_OBSERVA"), c.descDestino},
              {QStringLiteral("PEDVV_CONTA"), valores.value(QStringLiteral("CT"))}});
}

// False means that no cheque has this number in the company or that the delete removed no row.
bool RegistroCheques::exclui(const QString& numero) {
  // The row is found afresh by its number: the key remembered when it was loaded may be stale.
  bool achou = false;
  db_.transaction([&] {
    const auto atual = busca(numero);
    if (!atual) return;
    // The delete names the complete key, so it removes the row just read and not another with the
    // same number. The payment date needs the empty date again, because reading turned it into an
    // invalid one.
    achou =
        db_.exec(QStringLiteral("DELETE FROM CONTCHEQUE WHERE CH_PEMPRESA = :E AND CH_PNUMEROPED = :P AND "
                                "CH_PCLIENTE = :C AND CH_PVENCDATA = :V AND CH_PDOCTO = :D AND CH_NUMERO = :N"),
                 {{QStringLiteral("E"), empresa_},
                  {QStringLiteral("P"), atual->pedido},
                  {QStringLiteral("C"), atual->cliente},
                  {QStringLiteral("V"), atual->vencimentoPagamento.isValid() ? atual->vencimentoPagamento : kDataVazia},
                  {QStringLiteral("D"), atual->documento},
                  {QStringLiteral("N"), numero}}) > 0;
  });
  return achou;
}

}  // namespace riziza
