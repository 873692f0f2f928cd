// STARTTLS ("TSL") is TLS 1.2 or later with the server's certificate verified, never the TLS 1.0 of old; the
// password is kept protected in the file and goes only to the SMTP client.
#include "nfevendrino/email.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/senhas.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// One name for reading and writing, so both work on the same file of the given folder.
const QString kArquivo = QStringLiteral("CONFIGEMAIL.TXT");

// Pads the name to 20 characters and adds "= ", so a value begins at position 22. The reader
// depends on this width; changing it would make existing files unreadable.
QString chave(const char* nome) {
  return QString::fromUtf8(nome).leftJustified(20) + QStringLiteral("= ");
}

// Expects ten digits, area code first: "1133334444" becomes "(11)3333-4444".
QString telefone(const QString& t) {
  return u'(' + t.mid(0, 2) + u')' + t.mid(2, 4) + u'-' + t.mid(6, 4);
}

}  // namespace

// Accepts the words the file uses now and the older TRUE and FALSE. Anything else, a blank
// included, means STARTTLS, so an unknown word does not turn encryption off.
vd::SmtpSecurity SegurancaSMTP(const QString& v) {
  if (v == u"Não" || v == u"FALSE") return vd::SmtpSecurity::None;
  if (v == u"SSL" || v == u"TRUE") return vd::SmtpSecurity::ImplicitTls;
  return vd::SmtpSecurity::StartTls;
}

// Gives nullopt only when the file cannot be opened. A key that is absent leaves that field at its
// default, and unknown lines are skipped.
std::optional<ConfigEmail> LeConfigEmail(const QString& pasta) {
  QFile f(QDir(pasta).filePath(kArquivo));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  ConfigEmail c;
  for (QString linha : vd::cp1252::decode(f.readAll()).split(u'\n')) {
    linha.remove(u'\r');
    // The padded name with its "=" is compared whole, so "MENSAGEM PADRÃO" and "MENSAGEM PADRÃO
    // C." stay apart and the order of the tests does not matter.
    const QString nome = linha.left(21);
    // For "PORTA" padded to 20 and followed by "= 587", the text from position 22 is "587". With
    // an empty value the trimmed line has 21 characters and the result is empty.
    const QString valor = linha.trimmed().mid(22);
    if (nome == chave("SMTP CONEXÃO SEGURA").left(21)) {
      // Older words are turned into the current ones on loading: TRUE becomes "SSL" and FALSE
      // becomes "Não".
      const auto s = SegurancaSMTP(valor);
      c.conexaoSegura = s == vd::SmtpSecurity::None          ? QStringLiteral("Não")
                        : s == vd::SmtpSecurity::ImplicitTls ? QStringLiteral("SSL")
                                                             : QStringLiteral("TSL");
    } else if (nome == chave("MENSAGEM PADRÃO C.").left(21)) {
      c.mensagemPadrao = valor == u"TRUE";
    } else if (nome == chave("CONFIRMA LEITURA E.").left(21)) {
      c.confirmaLeitura = valor == u"TRUE";
    } else if (nome == chave("SERVIDOR SMTP").left(21)) {
      c.servidor = valor;
    } else if (nome == chave("PORTA").left(21)) {
      c.porta = valor;
    } else if (nome == chave("EMAIL REMETENTE").left(21)) {
      c.remetente = valor;
    } else if (nome == chave("SENHA REMETENTE").left(21)) {
      // A password that cannot be unprotected loads as empty, and the rest of the settings are
      // still returned.
      c.senha = DesprotegeSenha(pasta, valor).value_or(QString());
    } else if (nome == chave("EMAIL COPIA OCULTA").left(21)) {
      c.copiaOculta = valor;
    } else if (nome == chave("ASSUNTO PADRÃO").left(21)) {
      c.assunto = valor;
    } else if (nome == chave("MENSAGEM PADRÃO").left(21)) {
      c.mensagem = valor;
    }
  }
  return c;
}

// The whole file is rewritten from `c`, so a blank field left out here also drops the value stored
// before. The port and the message are written even when blank.
void GravaConfigEmail(const QString& pasta, const ConfigEmail& c) {
  QStringList l{QStringLiteral("[CONFIGURACAO EMAIL - REMETENTE]"), QString()};
  l << chave("SMTP CONEXÃO SEGURA") + c.conexaoSegura.trimmed();
  l << chave("MENSAGEM PADRÃO C.") + (c.mensagemPadrao ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  l << chave("CONFIRMA LEITURA E.") + (c.confirmaLeitura ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  if (!c.servidor.trimmed().isEmpty()) l << chave("SERVIDOR SMTP") + c.servidor.trimmed();
  l << chave("PORTA") + c.porta.trimmed();
  if (!c.remetente.trimmed().isEmpty()) l << chave("EMAIL REMETENTE") + c.remetente.trimmed();
  // The password is protected with the same folder that LeConfigEmail passes when undoing it.
  if (!c.senha.trimmed().isEmpty()) l << chave("SENHA REMETENTE") + ProtegeSenha(pasta, c.senha.trimmed());
  if (!c.copiaOculta.trimmed().isEmpty()) l << chave("EMAIL COPIA OCULTA") + c.copiaOculta.trimmed();
  if (!c.assunto.trimmed().isEmpty()) l << chave("ASSUNTO PADRÃO") + c.assunto.trimmed();
  l << chave("MENSAGEM PADRÃO") + c.mensagem.trimmed();
  // QSaveFile replaces the old file only at commit, so a failed write leaves the previous settings
  // intact and ends in the exception.
  QSaveFile f(QDir(pasta).filePath(kArquivo));
  if (!f.open(QIODevice::WriteOnly) ||
      f.write(vd::cp1252::encode(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) < 0 || !f.commit())
    throw std::runtime_error("Não foi possível gravar " + kArquivo.toStdString());
}

EmailNFe::EmailNFe(EmissorNFe& emissor) : e_(emissor) {}

// The name is built from the access key. The result may be a file that does not exist; Enviar
// checks that.
QString EmailNFe::PDFdaNota(const QString& numero) const {
  const QString chaveNota =
      e_.conexao()
          .selectValue(QStringLiteral("SELECT NF_CHAVEACESSONFE FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N "
                                      "AND NF_TIPO = :T"),
                       {{"E", e_.argumentos.Empresa}, {"N", numero}, {"T", e_.argumentos.TipoNota}})
          .toString()
          .trimmed();
  const QDir pasta(QDir(PastaEmissor(e_)).filePath(QStringLiteral("XML_PDF")));
  const QString pdf = pasta.filePath(chaveNota + QStringLiteral("-nfe.pdf"));
  // An NF-e is looked for first as key + "-nfe.pdf"; when that is missing the answer is key +
  // ".pdf", whether or not it exists.
  if (e_.argumentos.TipoNota == u"NF" && !QFile::exists(pdf)) return pasta.filePath(chaveNota + QStringLiteral(".pdf"));
  return pdf;
}

// The path is stored as the database holds it, so it is mapped to this system before use.
QString EmailNFe::XMLdaNota(const QString& numero) const {
  return vd::mapWindowsPath(
      e_.conexao()
          .selectValue(QStringLiteral("SELECT NF_CAMINHONFE FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND "
                                      "NF_TIPO = :T"),
                       {{"E", e_.argumentos.Empresa}, {"N", numero}, {"T", e_.argumentos.TipoNota}})
          .toString()
          .trimmed());
}

// Returns the default body one line per entry, with empty entries as blank lines; Enviar joins
// them when no body was given.
QStringList EmailNFe::Mensagem(const QString& numero, const QTime& agora) const {
  auto& c = e_.conexao();
  const auto nf = c.select(QStringLiteral("SELECT NF_CLIRAZAO, NF_NUMNFE FROM NFISCAL WHERE NF_EMPRESA = :E AND "
                                          "NF_NUMERO = :N AND NF_TIPO = :T"),
                           {{"E", e_.argumentos.Empresa}, {"N", numero}, {"T", e_.argumentos.TipoNota}});
  const auto emp = c.select(QStringLiteral("SELECT EMP_DESCRICAO, EMP_RAZAO, EMP_SITE, EMP_EMAIL, EMP_TELEFONE, "
                                           "EMP_FAX FROM EMPRESA WHERE EMP_CODIGO = :E"),
                            {{"E", e_.argumentos.Empresa}});
  // A missing row gives empty text, so the message is still built with gaps in it.
  auto campo = [](const vd::ResultSet& r, int i) {
    return r.rows.isEmpty() ? QString() : r.rows[0][i].toString().trimmed();
  };
  const QString nome = campo(nf, 0);
  // Both noon and 18:00 belong to the earlier greeting: 12:00:00 is "Bom dia", 12:00:01 is "Boa
  // tarde", and 18:00:01 or 05:59 is "Boa noite".
  const QString saudacao = agora >= QTime(6, 0) && agora <= QTime(12, 0)   ? QStringLiteral("Bom dia ")
                           : agora > QTime(12, 0) && agora <= QTime(18, 0) ? QStringLiteral("Boa tarde ")
                                                                           : QStringLiteral("Boa noite ");
  // The correction letter mode is tested first, so it decides the wording whatever the invoice
  // type.
  const QString abertura = modo == u"CC"
                               ? QStringLiteral("Segue anexo a Carta de Correção Eletrônica referente a NFe Nº ")
                           : e_.argumentos.TipoNota == u"NF" ? QStringLiteral("Segue anexo a NFE de Nº ")
                                                             : QStringLiteral("Segue anexo a NFC-e de Nº ");
  return {QString(),
          saudacao + nome + u'!',
          QString(),
          abertura + campo(nf, 1) + QStringLiteral(" da ") + campo(emp, 0) + u'.',
          QString(),
          QStringLiteral("Aguardamos retorno do e-mail confirmando o recebimento do mesmo."),
          QStringLiteral("Atenciosamente,"),
          QString(),
          campo(emp, 1),
          campo(emp, 2),
          campo(emp, 3),
          telefone(campo(emp, 4)),
          telefone(campo(emp, 5))};
}

// Progress goes to the `status` callback when one is set; otherwise it is dropped.
void EmailNFe::informa(const QString& texto) const {
  if (status) status(texto);
}

// Checks the attachments, reads the settings, tests the connection, and only then builds and sends
// the message. Each failure tells the operator and returns false; the audit entry is made only
// after a successful send.
bool EmailNFe::Enviar(const QString& numero, const QString& para, const QString& pdf, const QString& xml) {
  // Only a correction letter may go without a PDF, and only when no path was given. A path that is
  // given must exist, and the XML is required in every mode.
  const bool semPDF = modo == u"CC" && pdf.isEmpty();
  if (!semPDF && !QFileInfo(pdf).isFile()) {
    funcoes::MensagemSistema(
        QStringLiteral("Atenção!\rCaminho do Arquivo PDF não encontrado. Operação será Cancelada!"));
    // The argument tells the callback which attachment is missing: true for the PDF, false for the
    // XML.
    if (anexoAusente) anexoAusente(true);
    return false;
  }
  if (!QFileInfo(xml).isFile()) {
    funcoes::MensagemSistema(
        QStringLiteral("Atenção!\rCaminho do Arquivo XML não encontrado. Operação será Cancelada!"));
    if (anexoAusente) anexoAusente(false);
    return false;
  }
  informa(QStringLiteral("Testando conexão..."));
  const auto config = LeConfigEmail(e_.pastaPrograma());
  if (!config) {
    funcoes::MensagemSistema(QStringLiteral("Não foi possível localizar configurações para envio do email"));
    return false;
  }
  vd::SmtpSettings s;
  s.host = config->servidor;
  // A blank port means 25.
  s.port = config->porta.trimmed().isEmpty() ? 25 : config->porta.trimmed().toInt();
  s.security = SegurancaSMTP(config->conexaoSegura);
  // The sender's address is also the login name.
  s.user = config->remetente;
  s.password = config->senha;
  s.caFile = arquivoCA;
  // Counts attempts since the last good connection and outlives the call. The first failing call
  // tests twice and shows the reason; the next one finds 2 here, tests once and leaves the reason
  // out.
  ++tentativas;
  const vd::SmtpClient smtp;
  const bool primeira = tentativas == 1;
  vd::SmtpResult teste = smtp.testConnection(s);
  if (!teste.sent && primeira) teste = smtp.testConnection(s);
  if (!teste.sent) {
    const QString motivo = primeira ? QStringLiteral(" (") + teste.errorText + u')' : QString();
    const QString falha = QStringLiteral(
                              "Não foi possível conectar-se ao e-mail! Teste sua conexão com a internet "
                              "antes de continuar!") +
                          motivo;
    informa(QStringLiteral("Falha na conexão com e-mail!") + motivo);
    vd::sleeper().sleepMs(1000);
    informa(falha);
    // The message box replaces the status text when no callback is set, so the failure is told
    // either way.
    if (!status) funcoes::MensagemSistema(falha);
    return false;
  }
  informa(QStringLiteral("Conexão realizada com sucesso!"));
  vd::sleeper().sleepMs(1000);
  // Reset once the connection stands, even if the send fails later, so the next call gets its
  // second test again.
  tentativas = 0;
  informa(QStringLiteral("Iniciando o envio do e-mail..."));
  vd::sleeper().sleepMs(1000);
  informa(QStringLiteral("Enviando e-mail para ") + para);
  auto& c = e_.conexao();
  const auto nf = c.select(QStringLiteral("SELECT NF_NUMNFE, NF_CLIENTE FROM NFISCAL WHERE NF_EMPRESA = :E AND "
                                          "NF_NUMERO = :N AND NF_TIPO = :T"),
                           {{"E", e_.argumentos.Empresa}, {"N", numero}, {"T", e_.argumentos.TipoNota}});
  const QString numNFe = nf.rows.isEmpty() ? QString() : nf.rows[0][0].toString();
  const QString cliente = nf.rows.isEmpty() ? QString() : nf.rows[0][1].toString().trimmed();
  const QString documento = e_.argumentos.TipoNota == u"NF" ? QStringLiteral("Nota Fiscal Eletrônica")
                                                            : QStringLiteral("Nota Fiscal do Consumidor Eletrônica");
  vd::MailMessage m;
  m.fromAddress = config->remetente;
  m.fromName = c.selectValue(QStringLiteral("SELECT EMP_RAZAO FROM EMPRESA WHERE EMP_CODIGO = :E"),
                             {{"E", e_.argumentos.Empresa}})
                   .toString()
                   .trimmed();
  // Splits on commas and drops blank pieces: "a, ,b" gives a and b. The trim test is needed
  // because SkipEmptyParts keeps a piece made of spaces.
  const auto lista = [](const QString& t) {
    QStringList r;
    for (const QString& a : t.split(u',', Qt::SkipEmptyParts))
      if (!a.trimmed().isEmpty()) r << a.trimmed();
    return r;
  };
  m.to = lista(para);
  m.cc = lista(copia);
  // A blind copy given for this message replaces the configured one; the two are not added
  // together.
  m.bcc = lista(copiaOculta.trimmed().isEmpty() ? config->copiaOculta : copiaOculta);
  // A blank subject becomes, for example, "Nota Fiscal Eletrônica.: 123".
  m.subject = assunto.trimmed().isEmpty() ? documento + QStringLiteral(".: ") + numNFe : assunto;
  m.body = (corpo.isEmpty() ? Mensagem(numero, vd::clock().now().time()) : corpo).join(u'\n');
  m.highPriority = true;
  m.readReceipt = config->confirmaLeitura;
  for (const QString& arquivo : {semPDF ? QString() : pdf, xml}) {
    // Skips the empty entry that stands for the PDF of a correction letter sent without one.
    if (arquivo.isEmpty()) continue;
    QFile f(arquivo);
    // The earlier checks only prove that the files exist. Reading them here, before the send,
    // means an unreadable one stops the message instead of going out incomplete.
    if (!f.open(QIODevice::ReadOnly)) {
      vd::showMessage(QStringLiteral("Não foi possível ler o arquivo ") + arquivo);
      return false;
    }
    m.attachments << vd::MailAttachment{QFileInfo(arquivo).fileName(),
                                        arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                                            ? QByteArray("application/pdf")
                                            : QByteArray("application/xml"),
                                        f.readAll()};
  }
  const vd::SmtpResult r = smtp.send(s, m);
  if (!r.sent) {
    // The connection stood: the server refused the message (an address, the size, the credentials).
    informa({});
    vd::showMessage(r.errorText);
    return false;
  }
  informa(QStringLiteral("E-mail enviado com sucesso!"));
  vd::sleeper().sleepMs(1000);
  informa(QStringLiteral("Operação concluída!"));
  e_.auditoria.LogOperacao({}, cliente,
                           QStringLiteral("Email Enviado com Sucesso. Para: ") + para +
                               QStringLiteral(", referente a ") + documento + QStringLiteral(": ") + numNFe);
  const QString simplificado =
      c.selectValue(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = '4.18.462'"))
          .toString()
          .trimmed();
  // An NF-e ends with the notice in every case. Another type shows it only when the parameter is
  // exactly "Não", so a blank value keeps it silent.
  if (e_.argumentos.TipoNota == u"NF" || simplificado == u"Não")
    funcoes::MensagemSistema(QStringLiteral("Operação concluída com sucesso!"));
  return true;
}

// Fills `destinatario` from the register of the invoice's customer or supplier, asking for an
// address when none is stored. Declining the question gives Recusado and an empty entry gives
// Cancelado; both leave `destinatario` and the register unchanged.
EscolhaDestinatario EscolheDestinatario(EmissorNFe& e, const QString& numero, QString& destinatario) {
  auto& c = e.conexao();
  const auto nf = c.select(QStringLiteral("SELECT NF_DEVOLUCAO, NF_CLIENTEFORNECEDOR, NF_CLIENTE FROM NFISCAL WHERE "
                                          "NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
                           {{"E", e.argumentos.Empresa}, {"N", numero}, {"T", e.argumentos.TipoNota}});
  // Without an invoice row, or without a register row further down, the caller's `destinatario`
  // stands and counts as chosen.
  if (nf.rows.isEmpty()) return EscolhaDestinatario::Escolhido;
  // The flags are compared as text: blank and "False" are unmarked, anything else is marked.
  const auto marcado = [](const QVariant& v) {
    const QString t = v.toString().trimmed();
    return !t.isEmpty() && t != u"False";
  };
  // Either flag, return or supplier, makes the code in NF_CLIENTE a supplier's, which decides the
  // table for both the lookup and the update.
  const bool fornecedor = marcado(nf.rows[0][0]) || marcado(nf.rows[0][1]);
  const QString codigo = nf.rows[0][2].toString().trimmed();
  const QString consulta = fornecedor ? QStringLiteral("SELECT FOR_EMAIL FROM FORNECE WHERE FOR_CODIGO = :C")
                                      : QStringLiteral("SELECT CLI_EMAIL FROM CLIENTE WHERE CLI_CODIGO = :C");
  const auto r = c.select(consulta, {{"C", codigo}});
  if (r.rows.isEmpty()) return EscolhaDestinatario::Escolhido;
  const QString endereco = r.rows[0][0].toString().trimmed();
  if (!endereco.isEmpty()) {
    destinatario = endereco;
    return EscolhaDestinatario::Escolhido;
  }
  if (!funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                               fornecedor ? QStringLiteral("Fornecedor Sem Email Cadastrado. Deseja Cadastrar um Email "
                                                           "Agora?")
                                          : QStringLiteral("Cliente Sem Email Cadastrado. Deseja Cadastrar um Email "
                                                           "Agora?")))
    return EscolhaDestinatario::Recusado;
  const QString novo = funcoes::CaixaEntrada(QStringLiteral("Vendrino - Cadastro Email Remetente"),
                                             QStringLiteral("Email"), destinatario)
                           .trimmed();
  if (novo.isEmpty()) return EscolhaDestinatario::Cancelado;
  // The typed address is stored in the same register it was missing from, so the next call for
  // this customer or supplier finds it without asking.
  c.execSQL(fornecedor ? QStringLiteral("UPDATE FORNECE SET FOR_EMAIL = :M WHERE FOR_CODIGO = :C")
                       : QStringLiteral("UPDATE CLIENTE SET CLI_EMAIL = :M WHERE CLI_CODIGO = :C"),
            {{"M", novo}, {"C", codigo}});
  destinatario = novo;
  return EscolhaDestinatario::Escolhido;
}

}  // namespace nfevendrino
