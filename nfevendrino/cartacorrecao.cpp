// The letter's row is written only when SEFAZ answered that it registered the event (135 or 136); the XML kept
// for it (NFCC_CAMINHOXML, the one the e-mail sends) is the event with SEFAZ's registration, the proof a
// recipient can check. The component's event folder is given back after each sending, whatever happened.
#include "nfevendrino/cartacorrecao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include "nfe/document/ws/nfewebservices.h"
#include "nfevendrino/componentesefaz.h"
#include "platform/core/clock.h"
#include "platform/report/preview.h"
#include "platform/report/render.h"
#include "platform/report/templatefile.h"
#include "platform/ui/dialogs.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

const QString kTitulo = QStringLiteral("VENDRINO");

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves an earlier file of that name as it was. Failure is thrown, and the callers here run it
// inside a try that shows the text to the user.
void grava(const QString& caminho, const QByteArray& dados) {
  QSaveFile f(caminho);
  if (!f.open(QIODevice::WriteOnly) || f.write(dados) < 0 || !f.commit())
    throw std::runtime_error("Não foi possível gravar o arquivo " + caminho.toStdString());
}

// Formats by the count of digits, ignoring any punctuation already typed: ten digits such as
// 1122223333 become (11)2222-3333, and eleven such as 11922223333 become (11)92222-3333. Any other
// count returns the text as stored, only trimmed.
QString telefone(const QString& t) {
  QString d;
  for (QChar c : t)
    if (c.isDigit()) d += c;
  if (d.size() == 10) return u'(' + d.left(2) + u')' + d.mid(2, 4) + u'-' + d.mid(6);
  if (d.size() == 11) return u'(' + d.left(2) + u')' + d.mid(2, 5) + u'-' + d.mid(7);
  return t.trimmed();
}

}  // namespace

// Returns four pieces whatever the length, since mid past the end gives an empty string: 600
// characters give 250, 250, 100 and an empty piece. Callers may therefore index 0 to 3 without a
// check. The four together cover the first 1000 characters, and Cartas joins them again in the
// same order.
QStringList PartesCorrecao(const QString& texto) {
  QStringList r;
  for (int i = 0; i < 4; ++i) r << texto.mid(i * 250, 250);
  return r;
}

// The issuer and the component are kept as references, so both must outlive this object.
CartaCorrecao::CartaCorrecao(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente, QString numeroNota)
    : e_(emissor), nfe_(componente), numero_(std::move(numeroNota)) {}

// Reads the invoice afresh on each call, so PodeAbrir and Enviar each see its state at that
// moment. The fields of Nota are filled by position: a change in the SELECT list must be matched
// in the indexes below.
std::optional<CartaCorrecao::Nota> CartaCorrecao::nota() const {
  const auto r = e_.conexao().select(
      QStringLiteral("SELECT NF_NUMNFE, NF_CHAVEACESSONFE, NF_STATUSNFE, NF_CLIENTE, NF_EMISSAO, NF_HORAEMISSAO FROM "
                     "NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
      {{"E", e_.argumentos.Empresa}, {"N", numero_}, {"T", e_.argumentos.TipoNota}});
  if (r.rows.isEmpty()) return std::nullopt;
  const QVariantList& l = r.rows[0];
  return Nota{l[0].toString().trimmed(),
              l[1].toString().trimmed(),
              l[2].toString().trimmed(),
              l[3].toString().trimmed(),
              l[4].toDate(),
              l[5].toTime()};
}

bool CartaCorrecao::PodeAbrir() {
  // A blank number is treated as no invoice without running the query.
  const auto n = numero_.trimmed().isEmpty() ? std::nullopt : nota();
  if (!n) {
    vd::messageBox(QStringLiteral("Atenção!\rOperação permitida apenas com uma NFe Selecionada."), kTitulo,
                   vd::BoxIcon::Information);
    return false;
  }
  if (n->status != u"I") {
    vd::messageBox(QStringLiteral("Operação permitida apenas para Nota Fiscal Autorizada - [Impressa]"), kTitulo,
                   vd::BoxIcon::Information);
    return false;
  }
  const QDateTime agora = vd::clock().now();
  // The waiting time is checked only for an invoice dated today; one with another date passes
  // straight through.
  if (n->emissao == agora.date()) {
    // Without a valid issue time no time counts as elapsed, so the full fifteen minutes are
    // reported as missing.
    const int decorridos = n->horaEmissao.isValid() ? n->horaEmissao.secsTo(agora.time()) : 0;
    // Exactly 900 seconds is still refused; 901 is the first value that passes.
    if (decorridos <= 15 * 60) {
      // With 400 seconds elapsed, 500 are left and the box shows 00:08:20. The max keeps an issue
      // time ahead of this machine's clock from showing a wait above fifteen minutes.
      const QString falta = QTime(0, 0).addSecs(15 * 60 - std::max(0, decorridos)).toString(QStringLiteral("HH:mm:ss"));
      vd::messageBox(QStringLiteral("Atenção!\rOperação permitida após ") + falta +
                         QStringLiteral(" minutos. Tente após esse período"),
                     kTitulo, vd::BoxIcon::Information);
      return false;
    }
  }
  return true;
}

// The ordering by sequence is relied on by ProximaSequencia, which takes the last entry as the
// highest. The values are read by position, with columns 3 to 6 being the four pieces of the text.
QList<CartaCorrecaoNFe> CartaCorrecao::Cartas() const {
  QList<CartaCorrecaoNFe> r;
  for (const QVariantList& l :
       e_.conexao()
           .select(QStringLiteral("SELECT NFCC_SEQUENCIA, NFCC_DATA, NFCC_HORA, NFCC_CORRECAO1, NFCC_CORRECAO2, "
                                  "NFCC_CORRECAO3, NFCC_CORRECAO4, NFCC_PROTOCOLO, NFCC_CHAVEACESSO, NFCC_CAMINHOXML "
                                  "FROM NFCARTACORRECAO WHERE NFCC_EMPRESA = :E AND NFCC_CODIGO = :N AND NFCC_TIPO = "
                                  ":T ORDER BY NFCC_SEQUENCIA"),
                   {{"E", e_.argumentos.Empresa}, {"N", numero_}, {"T", e_.argumentos.TipoNota}})
           .rows)
    r << CartaCorrecaoNFe{l[0].toInt(),
                          l[1].toDate(),
                          l[2].toTime(),
                          l[3].toString() + l[4].toString() + l[5].toString() + l[6].toString(),
                          l[7].toString().trimmed(),
                          l[8].toString().trimmed(),
                          l[9].toString().trimmed()};
  return r;
}

int CartaCorrecao::ProximaSequencia() const {
  const auto c = Cartas();
  // One more than the highest sequence, not the number of letters plus one: with 1 and 3 recorded
  // the next is 4, so a gap is never filled.
  return c.isEmpty() ? 1 : c.last().sequencia + 1;
}

// Creates the folder as a side effect although the method is const. The methods that build file
// names go through it, so the folder is prepared before they write.
QString CartaCorrecao::Pasta() const {
  const QString p = QDir(PastaEmissor(e_)).filePath(QStringLiteral("CartaCorrecao"));
  QDir().mkpath(p);
  return p;
}

QString CartaCorrecao::ArquivoPDF(const CartaCorrecaoNFe& carta) const {
  // The key with the sequence gives each letter its own name, so printing the same letter again
  // replaces its PDF. Imprime uses the same base name for the print data.
  return QDir(Pasta()).filePath(carta.chaveAcesso + u'_' + QString::number(carta.sequencia) + QStringLiteral(".pdf"));
}

// Keeps the raw reply and its SOAP envelope. Enviar calls this before it looks at the event's
// status code, so the reply to a refused event is kept too.
void CartaCorrecao::gravaRetornos(int sequencia, const QString& numNFe) const {
  const auto& ws = nfe_.WebServices().EnvEvento;
  // The conversion to a number drops leading zeros: sequence 2 of invoice 000123 gives CC2123.xml
  // and CC2123WS.xml.
  const QString base =
      QDir(Pasta()).filePath(QStringLiteral("CC") + QString::number(sequencia) + QString::number(numNFe.toLongLong()));
  grava(base + QStringLiteral(".xml"), ws.RetornoDados.toUtf8());
  grava(base + QStringLiteral("WS.xml"), ws.RetornoSoap.toUtf8());
}

// Goes from the status query to the recorded row and leaves with nullopt at the first step that
// does not succeed. The text in mensagem is filled for errors thrown on the way and for SEFAZ's
// refusals. It stays empty for a short text, an invoice not found, a send that returns false and a
// sequence already recorded, so a caller cannot take an empty mensagem as success.
std::optional<CartaCorrecaoNFe> CartaCorrecao::Enviar(int sequencia, const QString& texto) {
  mensagem.clear();
  PreparaComponente(e_, nfe_);
  auto& status = nfe_.WebServices().StatusServico;
  try {
    // The query comes first because its reply supplies the time used for the event further down;
    // if it throws, nothing is sent.
    status.Processar();
  } catch (const std::exception& ex) {
    mensagem = QString::fromUtf8(ex.what());
    vd::showMessage(mensagem);
    return std::nullopt;
  }
  if (texto.size() < 15) {
    vd::messageBox(QStringLiteral("Atenção!\rPor Favor digite no mínimo 15 caracteres antes de enviar a Carta de "
                                  "Correção."),
                   kTitulo, vd::BoxIcon::Information);
    return std::nullopt;
  }
  const auto n = nota();
  if (!n) return std::nullopt;
  const QString correcao = texto.trimmed();
  // SEFAZ's time is preferred and the local clock is only the fallback. The same moment goes into
  // the event and into the recorded date and hour, so the two agree.
  const QDateTime momento = status.dhRecbto.isValid() ? status.dhRecbto : vd::clock().now();
  auto& arquivos = nfe_.Configuracoes().Arquivos();
  // This must be a copy taken before the next assignment, which overwrites the component's own
  // folder.
  const QString pastaEvento = arquivos.PathEvento;
  arquivos.PathEvento = Pasta();
  // The destructor puts the folder back on each way out of the method, including the early returns
  // and exceptions below. The member destino refers to the component's setting itself, while valor
  // holds the saved text.
  struct Devolve {
    QString& destino;
    QString valor;
    ~Devolve() { destino = valor; }
  } devolve{arquivos.PathEvento, pastaEvento};
  try {
    auto& eventos = nfe_.EventoNFe;
    // The component outlives this call and may still hold the event of an earlier letter. Clearing
    // the list also makes the new event number 0, the index read when the proof is saved.
    eventos.Evento.Clear();
    eventos.idLote = 1;
    auto& ev = eventos.Evento.Add().InfEvento;
    ev.chNFe = n->chave;
    ev.CNPJ = CNPJEmpresa(e_.conexao(), e_.argumentos.Empresa);
    ev.dhEvento = vd::TDateTime::fromDateTime(momento);
    ev.tpEvento = vd::nfe::teCCe;
    ev.nSeqEvento = sequencia;
    ev.detEvento.xCorrecao = correcao;
    // A false return ends here without a message from this method, and neither the replies nor a
    // row are written.
    if (!nfe_.EnviarEvento(1)) return std::nullopt;
    gravaRetornos(sequencia, n->numNFe);
  } catch (const std::exception& ex) {
    mensagem = QString::fromUtf8(ex.what());
    vd::showMessage(mensagem);
    return std::nullopt;
  }
  const auto& respostas = nfe_.WebServices().EnvEvento.EventoRetorno.retEvento;
  // The reply may carry no event at all, for instance when the batch as a whole is turned down;
  // the null pointer stands for that case.
  const auto* resposta = respostas.Count() > 0 ? &respostas[0].RetInfEvento : nullptr;
  if (!resposta || (resposta->cStat != 135 && resposta->cStat != 136)) {
    // The reason given for the event itself is preferred; without one the reason of the whole
    // batch is shown.
    mensagem = resposta ? resposta->xMotivo : nfe_.WebServices().EnvEvento.xMotivo;
    funcoes::MensagemSistema(mensagem);
    return std::nullopt;
  }
  // Filled by position, in the order of the fields of CartaCorrecaoNFe. Subtracting the
  // milliseconds leaves whole seconds: 10:15:30.750 becomes 10:15:30. The invoice's own key stands
  // in when the reply brings none.
  CartaCorrecaoNFe carta{sequencia, momento.date(),  momento.time().addMSecs(-momento.time().msec()),
                         correcao,  resposta->nProt, resposta->chNFe.isEmpty() ? n->chave : resposta->chNFe,
                         QString()};
  carta.caminhoXML = QDir(Pasta()).filePath(carta.chaveAcesso + u'_' + QString::number(sequencia) +
                                            QStringLiteral("-procEventoNFe.xml"));
  auto& c = e_.conexao();
  try {
    // The file is written before the row, so a row is never inserted with the path of a proof that
    // could not be saved.
    grava(carta.caminhoXML, nfe_.EventoNFe.Evento[0].RetInfEvento.XML.toUtf8());
    // The duplicate check, the insert and the audit entry all come before the one commit at the
    // end; a return or an exception in between leaves without reaching it.
    vd::Transaction t(c);
    const vd::Params chave{
        {"E", e_.argumentos.Empresa}, {"N", numero_}, {"T", e_.argumentos.TipoNota}, {"S", sequencia}};
    // A row already there for this sequence is left untouched. The method then returns nullopt
    // without a message, and the caller can read the recorded letters again through Cartas.
    if (!c.select(QStringLiteral("SELECT 1 FROM NFCARTACORRECAO WHERE NFCC_EMPRESA = :E AND NFCC_CODIGO = :N AND "
                                 "NFCC_TIPO = :T AND NFCC_SEQUENCIA = :S"),
                  chave)
             .rows.isEmpty())
      return std::nullopt;
    const QStringList partes = PartesCorrecao(correcao);
    vd::Params p = chave;
    p.set(QStringLiteral("D"), carta.data);
    p.set(QStringLiteral("H"), carta.hora);
    // Binds :C1 to :C4. Short texts leave the later pieces empty, but all four parameters are
    // still set because the INSERT names them all.
    for (int i = 0; i < 4; ++i) p.set(QStringLiteral("C%1").arg(i + 1), partes[i]);
    p.set(QStringLiteral("P"), carta.protocolo);
    p.set(QStringLiteral("K"), carta.chaveAcesso);
    p.set(QStringLiteral("X"), carta.caminhoXML);
    c.execSQL(QStringLiteral("INSERT INTO NFCARTACORRECAO (NFCC_EMPRESA, NFCC_CODIGO, NFCC_TIPO, NFCC_SEQUENCIA, "
                             "NFCC_DATA, NFCC_HORA, NFCC_CORRECAO1, NFCC_CORRECAO2, NFCC_CORRECAO3, NFCC_CORRECAO4, "
                             "NFCC_PROTOCOLO, NFCC_CHAVEACESSO, NFCC_CAMINHOXML) VALUES (:E, :N, :T, :S, :D, :H, :C1, "
                             ":C2, :C3, :C4, :P, :K, :X)"),
              p);
    e_.auditoria.LogOperacao(
        {}, {},
        QStringLiteral("Carta de Correção Eletrônica Referente a ") +
            (e_.argumentos.TipoNota == u"NF" ? QStringLiteral("NF-e: ") : QStringLiteral("NFC-e: ")) + n->numNFe +
            QStringLiteral(", com a Sequência: ") + QString::number(sequencia) +
            QStringLiteral(", Protocolo de Carta de Correção: ") + carta.protocolo);
    t.commit();
  } catch (const std::exception& ex) {
    mensagem = QString::fromUtf8(ex.what());
    vd::showMessage(mensagem);
    return std::nullopt;
  }
  return carta;
}

// An empty string and nullopt mean different things here: the first replaces the template's value
// with nothing, the second leaves that value alone. An authorised invoice in production gives the
// first; an unknown variable or another status gives the second.
std::optional<QVariant> VariavelCartaCorrecao(const QString& nome, const QString& chaveAcesso, const QString& statusNFe,
                                              bool homologacao) {
  if (nome == u"CAMINHOXML") return chaveAcesso + QStringLiteral("-ProcEventoNFe.xml");
  if (nome != u"AMBIENTE") return std::nullopt;
  const QString status = statusNFe.trimmed();
  // Cancellation is tested before the environment, so a cancelled invoice shows this text in
  // homologation as well.
  if (status == u"C") return QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA CANCELADA");
  if (status == u"I")
    return homologacao ? QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA sem VALOR FISCAL - HOMOLOGAÇÃO") : QString();
  return std::nullopt;
}

// The order of the pairs is the order of the XML elements and of the table columns built in
// Imprime, and the names are the ones offered to the template. Renaming one here means changing
// the templates that use it.
QList<std::pair<QString, QString>> CartaCorrecao::DadosImpressao(const CartaCorrecaoNFe& carta) const {
  auto& c = e_.conexao();
  const auto emp = c.select(QStringLiteral("SELECT EMP_SERIENF, EMP_ESTADO, EMP_DESCRICAO, EMP_ENDERECO, EMP_NUMERO, "
                                           "EMP_BAIRRO, EMP_CIDADE, EMP_CEP, EMP_TELEFONE, EMP_FAX, EMP_INSCRICAO, "
                                           "EMP_CGC FROM EMPRESA WHERE EMP_CODIGO = :E"),
                            {{"E", e_.argumentos.Empresa}});
  const auto nf = c.select(QStringLiteral("SELECT NF_NUMNFE, NF_CLIRAZAO, NF_CLIENDERECO, NF_CLIBAIRRO, NF_CLICEP, "
                                          "NF_CLICIDADE, NF_CLITELEFONE, NF_CLIUF, NF_CLIIE, NF_CLICGC FROM NFISCAL "
                                          "WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
                           {{"E", e_.argumentos.Empresa}, {"N", numero_}, {"T", e_.argumentos.TipoNota}});
  // E reads the company row and N the invoice row, by the position of the column in the SELECT
  // above. A missing row gives empty strings, so the letter can still be laid out. Inserting a
  // column in the middle of either SELECT shifts the numbers used below.
  const auto E = [&](int i) { return emp.rows.isEmpty() ? QString() : emp.rows[0][i].toString().trimmed(); };
  const auto N = [&](int i) { return nf.rows.isEmpty() ? QString() : nf.rows[0][i].toString().trimmed(); };
  return {{QStringLiteral("CC_NOTAFISCAL"), N(0)},
          {QStringLiteral("CC_SERIE"), E(0)},
          {QStringLiteral("CC_CHAVEACESSO"), carta.chaveAcesso},
          {QStringLiteral("CC_ORGAO"), E(1)},
          {QStringLiteral("CC_TIPOAMBIENTE"),
           e_.opcoes.producao ? QStringLiteral("Produção") : QStringLiteral("Homologação")},
          {QStringLiteral("CC_DATA"), carta.data.toString(QStringLiteral("dd/MM/yyyy"))},
          {QStringLiteral("CC_HORA"), carta.hora.toString(QStringLiteral("HH:mm:ss"))},
          {QStringLiteral("CC_SEQUENCIA"), QString::number(carta.sequencia)},
          {QStringLiteral("CC_VERSAO"), QStringLiteral("1.00")},
          {QStringLiteral("CC_CARTACORRECAOXML"), carta.caminhoXML},
          {QStringLiteral("CC_PROTOCOLO"), carta.protocolo},
          {QStringLiteral("CC_EMITRAZAO"), E(2)},
          {QStringLiteral("CC_EMITRUANUMERO"), E(3) + QStringLiteral(", Nº ") + E(4)},
          {QStringLiteral("CC_EMITBAIRROCIDADEUF"), E(5) + QStringLiteral(" - ") + E(6) + QStringLiteral(" - ") + E(1)},
          {QStringLiteral("CC_EMITCEP"), E(7)},
          {QStringLiteral("CC_EMITFONE"), E(8)},
          {QStringLiteral("CC_EMITFAX"), E(9)},
          {QStringLiteral("CC_EMITSITE"), e_.config.site},
          {QStringLiteral("CC_EMITEMAIL"), e_.config.email},
          {QStringLiteral("CC_EMITINSCRICAO"), E(10)},
          {QStringLiteral("CC_EMITCNPJ"), E(11)},
          {QStringLiteral("CC_DESTRAZAO"), N(1)},
          {QStringLiteral("CC_DESTRUANUMERO"), N(2)},
          {QStringLiteral("CC_DESTBAIRROCIDADEUF"), N(3)},
          {QStringLiteral("CC_DESTCEP"), N(4)},
          {QStringLiteral("CC_DESTCIDADE"), N(5)},
          {QStringLiteral("CC_DESTFONE"), telefone(N(6))},
          {QStringLiteral("CC_DESTUF"), N(7)},
          {QStringLiteral("CC_DESTINSCRICAO"), N(8)},
          {QStringLiteral("CC_DESTCNPGCPF"), N(9)},
          {QStringLiteral("CC_CORRECAO"), carta.correcao},
          {QStringLiteral("CC_CAMINHOLOGO"), e_.config.caminhoLogo}};
}

// Writes the print data, finds the template, fills the report, shows it and finally writes the
// PDF. True means that the PDF was written; each failure on the way is shown to the user and gives
// false.
bool CartaCorrecao::Imprime(const CartaCorrecaoNFe& carta,
                            const std::function<void(const vd::report::PreparedReport&)>& mostra) const {
  const auto dados = DadosImpressao(carta);
  // The print data beside the letter, as the template reads it.
  QByteArray xml;
  {
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("CartaCorrecao"));
    // The writer escapes characters such as & and < in the values, so company names and free text
    // can go in as they are.
    for (const auto& [campo, valor] : dados) w.writeTextElement(campo, valor);
    w.writeEndElement();
    w.writeEndDocument();
  }
  const QString base = QDir(Pasta()).filePath(carta.chaveAcesso + u'_' + QString::number(carta.sequencia));
  try {
    grava(base + QStringLiteral(".xml"), xml);
  } catch (const std::exception& ex) {
    vd::showMessage(QString::fromUtf8(ex.what()));
    return false;
  }
  // The path is cleaned first because a trailing slash would make path() return the issuer folder
  // itself instead of its parent: /a/emissor/ becomes /a/emissor, whose parent /a gives
  // /a/Relatorios.
  const QString pasta =
      QDir(QFileInfo(QDir::cleanPath(PastaEmissor(e_))).path()).filePath(QStringLiteral("Relatorios"));
  // Created before the template is looked for, so the folder named in the message below is there
  // to receive it.
  QDir().mkpath(pasta);
  const QString modelo = QDir(pasta).filePath(QStringLiteral("CartaCorrecaoEletronica.fr3"));
  if (!QFileInfo::exists(modelo)) {
    vd::messageBox(QStringLiteral("Atenção!\rNão foi possível encontrar o Arquivo \"CartaCorrecaoEletronica.fr3\" no "
                                  "diretório: ") +
                       pasta + QStringLiteral(". Por favor verifique!"),
                   kTitulo, vd::BoxIcon::Information);
    return false;
  }
  // Names and values are filled in step, so position i of one belongs to position i of the other;
  // together they make a table with a single row.
  QStringList campos;
  QVariantList valores;
  for (const auto& [campo, valor] : dados) {
    campos << campo;
    valores << valor;
  }
  auto tabela = std::make_shared<vd::report::TableData>(campos);
  tabela->addRow(valores);
  vd::report::ReportContext ctx;
  // The same table is registered under two names, so a template bound to either one finds the
  // letter's fields.
  ctx.addDataset(QStringLiteral("CartaCorrecao"), tabela);
  ctx.addDataset(QStringLiteral("FrxDBNFCartaCorrecao"), tabela);
  // The company's row as the templates also read it.
  auto& c = e_.conexao();
  const auto empresa =
      c.select(QStringLiteral("SELECT * FROM EMPRESA WHERE EMP_CODIGO = :E"), {{"E", e_.argumentos.Empresa}});
  QStringList colunas;
  // The columns are taken from the result because the query selects all of them; a column added to
  // EMPRESA reaches the templates without a change here.
  for (const auto& coluna : empresa.columns) colunas << coluna.name;
  auto tabelaEmpresa = std::make_shared<vd::report::TableData>(colunas);
  for (const QVariantList& l : empresa.rows) tabelaEmpresa->addRow(l);
  ctx.addDataset(QStringLiteral("frxDBDataset1"), tabelaEmpresa);
  // The status is read at printing time, so a letter printed after its invoice was cancelled
  // carries the cancellation text.
  const QString status =
      c.selectValue(QStringLiteral("SELECT NF_STATUSNFE FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND "
                                   "NF_TIPO = :T"),
                    {{"E", e_.argumentos.Empresa}, {"N", numero_}, {"T", e_.argumentos.TipoNota}})
          .toString();
  const bool homologacao = !e_.opcoes.producao;
  // The key, status and environment are captured by value, so the handler does not depend on the
  // local variables or on carta.
  ctx.setVariableHandler([chave = carta.chaveAcesso, status, homologacao](const QString& nome) {
    return VariavelCartaCorrecao(nome, chave, status, homologacao);
  });
  try {
    const auto preparado = vd::report::prepare(vd::report::loadTemplate(modelo), ctx);
    // An empty function object tests as false and selects the preview. The PDF comes from the same
    // prepared report, after the showing has returned.
    if (mostra) {
      mostra(preparado);
    } else {
      vd::report::ReportPreview previa(preparado);
      vd::dialogHost().exec(previa);
    }
    QString erro;
    // A failed PDF is turned into an exception so that the handler below reports it like a failure
    // to load or prepare the template.
    if (!vd::report::writePdf(preparado, ArquivoPDF(carta), &erro)) throw std::runtime_error(erro.toStdString());
  } catch (const std::exception& ex) {
    vd::showMessage(QString::fromUtf8(ex.what()));
    return false;
  }
  return true;
}

}  // namespace nfevendrino
