/*
 * Enters the ICMS ST of an issued invoice in the accounts payable, owed to the supplier registered
 * for the customer's state. GeraContasPagarST reads the invoice, then the state's settings, has
 * CalculaVencimentoST work out the due date, and either inserts a payable or adds to a grouped one
 * inside a transaction. The audit log is written after the commit. Missing settings end the work
 * quietly, an unregistered supplier shows a notice, and an error after the invoice is read is
 * logged rather than passed on.
 */
#include "nfevendrino/stpagar.h"

#include <exception>

#include "nfevendrino/registro.h"
#include "platform/core/format.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// Steps back over weekends only; holidays are not considered. A month ending on Sunday the 30th
// gives Friday the 28th.
QDate ultimoDiaUtil(const QDate& mes) {
  QDate d(mes.year(), mes.month(), mes.daysInMonth());
  if (d.dayOfWeek() == Qt::Saturday) return d.addDays(-1);
  if (d.dayOfWeek() == Qt::Sunday) return d.addDays(-2);
  return d;
}

// Day `dia` of that month; a day the month lacks (31 in a 30-day month) is its last.
QDate diaDoMes(const QDate& mes, int dia) {
  return QDate(mes.year(), mes.month(), qMin(dia, mes.daysInMonth()));
}

// The query must name its column V. No row and a blank value both come back as empty text, which
// lets the caller apply one default for either.
QString primeiro(vd::Connection& c, const QString& sql, const vd::Params& p) {
  const auto l = umaLinha(c, sql, p);
  return l ? l->v(QStringLiteral("V")).toString().trimmed() : QString();
}

}  // namespace

// The three named rules ignore diaVencimento; any other text falls through to the day of the
// month. With day 15, an invoice of 10 March is due on 15 March; with day 5, on 5 April. With day
// 31, one of 20 April is due on 30 April. The result never falls before the issue date, and a
// fixed day is not moved off a weekend.
QDate CalculaVencimentoST(int diaVencimento, const QString& regra, const QDate& emissao) {
  const QDate mes(emissao.year(), emissao.month(), 1);
  if (regra == u"EMISSÃO") return emissao;
  if (regra == u"ÚLTIMO DIA DO MÊS SEQUENTE") return ultimoDiaUtil(mes.addMonths(1));
  if (regra == u"ÚLTIMO DIA DO MÊS SUBSEQUENTE") return ultimoDiaUtil(mes.addMonths(2));
  // A day of zero, which is also what non-numeric text converts to, makes the issue date the due
  // date.
  if (diaVencimento <= 0) return emissao;
  if (diaVencimento >= emissao.day()) return diaDoMes(mes, diaVencimento);
  return diaDoMes(mes.addMonths(1), diaVencimento);
}

// Only a blank day under "VENCIMENTO" is refused. A day of "0" passes and later yields the issue
// date.
bool ConfiguracaoSTValida(const QString& regra, const QString& diaVencimento) {
  return !(regra.trimmed() == u"VENCIMENTO" && diaVencimento.trimmed().isEmpty());
}

void GeraContasPagarST(vd::Connection& c, const Auditoria& auditoria, const ChaveNota& chave) {
  const auto nota = umaLinha(c,
                             QStringLiteral("SELECT NF_NUMERO, NF_EMISSAO, NF_CLIUF, NF_CLIENTE, NF_CLIRAZAO, "
                                            "NF_ICMSSUBSTITUICAO FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = "
                                            ":N AND NF_TIPO = :T"),
                             {{"E", chave.empresa}, {"N", chave.numero}, {"T", chave.tipo}});
  if (!nota) return;
  // Read outside the try block because the error log in the catch needs it too.
  const QString cliente = nota->s("NF_CLIENTE");
  try {
    const auto estado = umaLinha(c,
                                 QStringLiteral("SELECT EST_DESCRICAO, EST_FORNECEDORST, EST_PARAMDATA, "
                                                "EST_DIAVENCTO, EST_AGRUPALANCTOST FROM ESTADOS WHERE EST_SIGLA = :UF"),
                                 {{"UF", nota->s("NF_CLIUF").trimmed()}});
    if (!estado) return;
    const QString fornecedor = estado->s("EST_FORNECEDORST").trimmed();
    const QString regra = estado->s("EST_PARAMDATA").trimmed();
    // A state without a supplier or a date rule generates no payable, and the user is not told.
    if (fornecedor.isEmpty() || regra.isEmpty() || !ConfiguracaoSTValida(regra, estado->s("EST_DIAVENCTO"))) return;
    if (!umaLinha(c, QStringLiteral("SELECT FOR_CODIGO FROM FORNECE WHERE FOR_CODIGO = :F"), {{"F", fornecedor}})) {
      funcoes::MensagemSistema(
          QStringLiteral("Atenção!\rNão será possível gerar registro no contas a pagar, pois o fornecedor relacionado "
                         "ao estado: ") +
          estado->s("EST_DESCRICAO").trimmed() + QStringLiteral(", não encontra-se cadastrado."));
      return;
    }
    const QDate emissao = nota->v("NF_EMISSAO").toDate();
    const QDate vencimento = CalculaVencimentoST(estado->v("EST_DIAVENCTO").toInt(), regra, emissao);
    const bool agrupa = estado->s("EST_AGRUPALANCTOST").trimmed() == u"Sim";
    const QString numero = nota->s("NF_NUMERO").trimmed();
    // Grouping works through the document number: when grouped it is the due date, so 5 April
    // gives 0504 followed by the year, and invoices with the same company, supplier and due date
    // share one payable. Otherwise it is the invoice number.
    const QString documento = agrupa ? vencimento.toString(QStringLiteral("ddMMyyyy")) : numero;
    const double valor = nota->d("NF_ICMSSUBSTITUICAO");
    // The same five values find an existing payable, update it and fill the key columns of a new
    // one, so they must stay in step with the condition below and with the INSERT.
    const vd::Params chavePagar{{"E", chave.empresa},
                                {"F", fornecedor},
                                {"DOC", documento},
                                {"VENC", vencimento},
                                {"DUP", documento + QStringLiteral("/1")}};
    const QString onde = QStringLiteral(
        " WHERE PAG_EMPRESA = :E AND PAG_FORNECEDOR = :F AND PAG_TIPODOCTO = 'BO' AND PAG_NUMERODOCTO = :DOC AND "
        "PAG_DATAVECTO = :VENC AND PAG_NUMERODUPLI = :DUP");
    // Declared outside the block because the audit text, written once the transaction is over,
    // depends on it.
    bool inclui = true;
    {
      vd::Transaction t(c);
      // Only a grouped payable is looked up, in the same transaction as the write that follows
      // from the answer. An ungrouped one goes straight to the insert.
      if (agrupa) inclui = c.selectValue(QStringLiteral("SELECT COUNT(*) FROM PAGAR") + onde, chavePagar).toInt() == 0;
      vd::Params p = chavePagar;
      p.set(QStringLiteral("VALOR"), valor);
      if (inclui) {
        // Takes a non-blank collection type from the invoice's instalments, falling back to
        // "BOLETO" below.
        const QString cobranca = primeiro(
            c,
            QStringLiteral("SELECT FIRST 1 NFV_COBRANCA AS V FROM NFVENCS WHERE NFV_EMPRESA = :E AND NFV_NF = :N "
                           "AND NFV_TIPO = :T AND NFV_COBRANCA IS NOT NULL AND TRIM(NFV_COBRANCA) <> ''"),
            {{"E", chave.empresa}, {"N", chave.numero}, {"T", chave.tipo}});
        // The account comes from a receivable of the same customer whose document begins with the
        // invoice number, so "123/1" matches invoice 123. Without one, the fixed account below is
        // used.
        const QString conta = primeiro(
            c,
            QStringLiteral("SELECT FIRST 1 PEDVV_CONTA AS V FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_CLIENTE "
                           "= :C AND PEDVV_DOCTO STARTING WITH :N AND PEDVV_CONTA IS NOT NULL AND TRIM(PEDVV_CONTA) "
                           "<> ''"),
            {{"E", chave.empresa}, {"C", cliente}, {"N", numero}});
        p.set(QStringLiteral("ENTRADA"), emissao);
        p.set(QStringLiteral("COB"), cobranca.isEmpty() ? QStringLiteral("BOLETO") : cobranca);
        p.set(QStringLiteral("CONTA"), conta.isEmpty() ? QStringLiteral("1.01.01.001") : conta);
        p.set(QStringLiteral("BAIXA"), QDate(1900, 1, 1));
        // The grouped text must end with the invoice number, because later invoices are appended
        // to it: "123" becomes "123, 124".
        p.set(QStringLiteral("OBS"),
              agrupa ? QStringLiteral("Registro gerado automaticamente pelo imposto de ICMS ST na emissão da(s) NF(s) "
                                      "N(s)º ") +
                           numero
                     : QStringLiteral("Registro gerado automaticamente pelo imposto de ICMS ST na emissão da NF Nº ") +
                           numero + QStringLiteral(" emitida em ") + emissao.toString(QStringLiteral("dd/MM/yyyy")) +
                           QStringLiteral(" do cliente ") + cliente + QStringLiteral(" - ") +
                           nota->s("NF_CLIRAZAO").trimmed());
        c.execSQL(QStringLiteral(
                      "INSERT INTO PAGAR (PAG_EMPRESA, PAG_FORNECEDOR, PAG_TIPODOCTO, PAG_NUMERODOCTO, "
                      "PAG_DATAVECTO, PAG_NUMERODUPLI, PAG_DATAENTRADA, PAG_VALOR, PAG_COBRANCA, PAG_BAIXASN, "
                      "PAG_VALORBAIXADO, PAG_CONTA, PAG_DATABAIXA, PAG_OBS, PAG_CENTROCUSTO, PAG_PLACA, PAG_FLAG, "
                      "PAG_BANCOGNRE, PAG_AGENCIAGNRE, PAG_NUMEROGNRE, PAG_UFSUBSTITUTO, PAG_UFFAVORECIDA, "
                      "PAG_REALIZADO, PAG_PROCESSA, PAG_TONELADAS, PAG_VLRUNITFRETE, PAG_NUMLANCTO) VALUES (:E, :F, "
                      "'BO', :DOC, :VENC, :DUP, :ENTRADA, :VALOR, :COB, 'N', 0, :CONTA, :BAIXA, :OBS, ' ', ' ', ' ', "
                      "' ', ' ', ' ', ' ', ' ', 'True', 'True', 0, 0, 0)"),
                  p);
      } else {
        // Adds to what is there: a payable of 50.00 receiving 30.00 becomes 80.00. The note is
        // never null on a row inserted above, which matters because joining text to null in SQL
        // gives null.
        p.set(QStringLiteral("MAIS"), QStringLiteral(", ") + numero);
        c.execSQL(QStringLiteral("UPDATE PAGAR SET PAG_VALOR = PAG_VALOR + :VALOR, PAG_OBS = PAG_OBS || :MAIS") + onde,
                  p);
      }
      // Committed before the audit entry, so the log does not announce a payable whose commit
      // failed.
      t.commit();
    }
    const QString valorTexto = vd::formatFloat(u",0.00", valor);
    auditoria.LogOperacao(
        {}, cliente,
        inclui ? QStringLiteral("Inclusão do Contas a Pagar gerado para o Fornecedor: ") + fornecedor +
                     QStringLiteral(" Numero: ") + documento + QStringLiteral(", Vlr.: ") + valorTexto
               : QStringLiteral("Alteração do Contas a Pagar gerado para o Fornecedor: ") + fornecedor +
                     QStringLiteral(" Numero: ") + documento + QStringLiteral(", Incluido o Vlr.: ") + valorTexto);
  } catch (const std::exception& e) {
    // The error stops here, so a failure in the accounts payable does not interrupt the caller's
    // work on the invoice.
    auditoria.LogOperacao(
        chave.numero, cliente,
        QStringLiteral("Houve um erro na geração de registro no Contas a Pagar pela emissão de NFe com o erro: ") +
            QString::fromUtf8(e.what()));
  }
}

}  // namespace nfevendrino
