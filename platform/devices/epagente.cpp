/*
 * Carries out an exchange of request and reply files, from both ends. The agent side wakes on a
 * change of the folder, takes the request file away, runs its first line on the Epson library and
 * writes a numbered reply. The waiting side runs an event loop until one reply is there or the
 * time is up. Because that loop keeps delivering events, both sides can work in the same thread.
 */
#include "platform/devices/epagente.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"

namespace vd::devices {

namespace epagente {

namespace {

// Several replies count as none, since nothing tells which one answers the request. Old replies
// therefore have to be removed before a new request is made, or the wait runs to its limit.
QString singleReply(const QString& folder) {
  const QStringList replies = QDir(folder).entryList({kReplyFilter}, QDir::Files);
  return replies.size() == 1 ? QDir(folder).filePath(replies.first()) : QString();
}

}  // namespace

QString waitForReply(const QString& folder, int boundMs) {
  if (const QString r = singleReply(folder); !r.isEmpty()) return r;
  QFileSystemWatcher watcher({folder});
  QEventLoop loop;
  QTimer limit;
  // The timer only ends the loop; whether a reply came is decided by the last look at the folder.
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
    // Any change in the folder gives this signal, the removal of the request included, so the
    // folder is looked at again before the loop is left.
    if (!singleReply(folder).isEmpty()) loop.quit();
  });
  // A negative bound becomes zero, which still lets the loop run until the timer fires.
  limit.start(std::max(0, boundMs));
  // The reply may have come between the first look and the watch.
  if (singleReply(folder).isEmpty()) loop.exec();
  return singleReply(folder);
}

}  // namespace epagente

EmulatedEPAgente::EmulatedEPAgente(const QString& folder, std::shared_ptr<EpsonLibrary> epson)
    : folder_(folder), epson_(std::move(epson)) {
  // The folder must exist before it is watched, because QFileSystemWatcher does not add a missing
  // path. A request already lying there is taken up at the next change of the folder.
  QDir().mkpath(folder_);
  watcher_.addPath(folder_);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { serve(); });
}

void EmulatedEPAgente::serve() {
  QFile request(QDir(folder_).filePath(epagente::kRequestFile));
  // The agent's own replies and removals also change the folder, so finding no request here is
  // normal.
  if (!request.open(QIODevice::ReadOnly)) return;
  // Only the first line is the command; the "." line after it is not read.
  const QString line = vd::cp1252::decode(request.readLine()).trimmed();
  request.close();
  // Removed before the command runs, so that the change caused by the reply does not find the same
  // request again.
  request.remove();
  if (line.isEmpty()) return;
  // Recorded before the silent check, so a request left without a reply is listed too.
  requests_ << line;
  if (silent_) return;
  const auto [status, data] = execute(line);
  // "EPAGENTE" fills eight characters, which puts the status at the 9th and the data at the 11th,
  // where the program looks for them.
  const QString reply = QStringLiteral("EPAGENTE%1|").arg(status) + data + QStringLiteral("\r\n");
  // Written whole under another name first: the program never reads half a reply.
  const QString name = QStringLiteral("%1.FPO").arg(++replies_, 8, 10, QLatin1Char('0'));
  vd::writeFileAtomic(QDir(folder_).filePath(name), vd::cp1252::encode(reply));
}

// Splits the line at "|" and hands the fields to the library function of that name, whatever the
// case of its letters. "EPSON_Fiscal_Pagamento|3|0000000001234|2|||" pays 12.34 with form 3.
std::pair<int, QString> EmulatedEPAgente::execute(const QString& line) {
  QStringList f = line.split(u'|');
  const QString command = f.takeFirst();
  // Counted after the command name was taken off, so 0 is the first argument. A missing field
  // reads as empty, and as 0 through number().
  auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
  auto number = [&](int i) { return field(i).trimmed().toInt(); };
  EpsonLibrary& e = *epson_;
  // The port is opened on demand: 0 means closed here, and a printer that stopped answering leaves
  // it closed. If it cannot be opened, the command is not tried.
  if (e.EPSON_Serial_Obter_Estado_Com() == 0 && e.EPSON_Serial_Abrir_PortaEx() != 0) return {1, {}};
  QString data;
  int r = 0;
  const QString c = command.toUpper();
  if (c == u"EPSON_OBTER_ESTADO_CUPOM") {
    r = e.EPSON_Obter_Estado_Cupom(data);
  } else if (c == u"EPSON_OBTER_CONTADORES") {
    r = e.EPSON_Obter_Contadores(data);
  } else if (c == u"EPSON_OBTER_ESTADO_IMPRESSORA") {
    // The state was read whenever it came back; its content tells what is wrong.
    r = e.EPSON_Obter_Estado_Impressora(data);
    // The call returns the status word, not a result: with the paper out it is not 0 although the
    // state was read. Only data left empty means failure.
    r = data.isEmpty() ? 1 : 0;
  } else if (c == u"EPSON_OBTER_TABELA_PAGAMENTOS") {
    r = e.EPSON_Obter_Tabela_Pagamentos(data);
  } else if (c == u"EPSON_FISCAL_ABRIR_CUPOM") {
    // Mode 2 opens without buyer data, 3 with it.
    r = number(4) == 3 ? e.EPSON_Fiscal_Abrir_Cupom(field(0), field(1), field(2), field(3), 2)
                       : e.EPSON_Fiscal_Abrir_Cupom(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                                                    QStringLiteral(" "), 1);
  } else if (c == u"EPSON_FISCAL_VENDER_ITEM") {
    r = e.EPSON_Fiscal_Vender_Item(field(0), field(1), field(2), number(3), field(4), field(5), number(6), field(7),
                                   number(8));
  } else if (c == u"EPSON_FISCAL_DESCONTO_ACRESCIMO_ITEM") {
    r = e.EPSON_Fiscal_Desconto_Acrescimo_Item(field(0), number(1), number(2), number(3));
  } else if (c == u"EPSON_FISCAL_CANCELAR_ITEM") {
    r = e.EPSON_Fiscal_Cancelar_Item(field(0));
  } else if (c == u"EPSON_FISCAL_DESCONTO_ACRESCIMO_SUBTOTAL") {
    r = e.EPSON_Fiscal_Desconto_Acrescimo_Subtotal(field(0), number(1), number(2), number(3));
  } else if (c == u"EPSON_FISCAL_PAGAMENTO") {
    r = e.EPSON_Fiscal_Pagamento(field(0), field(1), number(2), field(3), field(4));
  } else if (c == u"EPSON_FISCAL_FECHAR_CUPOM") {
    r = e.EPSON_Fiscal_Fechar_Cupom(number(0), number(1));
  } else if (c == u"EPSON_FISCAL_CANCELAR_CUPOM") {
    r = e.EPSON_Fiscal_Cancelar_Cupom();
  } else if (c == u"EPSON_NAOFISCAL_FECHAR_CCD") {
    r = e.EPSON_NaoFiscal_Fechar_CCD(number(0));
  } else if (c == u"EPSON_OBTER_INFORMACAO_ULTIMO_DOCUMENTO") {
    r = e.EPSON_Obter_Informacao_Ultimo_Documento(data);
  } else if (c == u"EPSON_NAOFISCAL_CANCELAR_CCD") {
    // An empty field stands between the instalments and the counter.
    r = e.EPSON_NaoFiscal_Cancelar_CCD(field(0), field(1), number(2), field(3), field(5));
  } else if (c == u"EPSON_NAOFISCAL_ABRIR_CCD") {
    r = e.EPSON_NaoFiscal_Abrir_CCD(field(0), field(1), number(2), field(3));
  } else if (c == u"EPSON_NAOFISCAL_ABRIR_RELATORIO_GERENCIAL") {
    r = e.EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(field(0));
  } else if (c == u"EPSON_NAOFISCAL_IMPRIMIR_LINHA") {
    r = e.EPSON_NaoFiscal_Imprimir_Linha(field(0));
  } else if (c == u"EPSON_NAOFISCAL_FECHAR_RELATORIO_GERENCIAL") {
    r = e.EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(number(0));
  } else if (c == u"EPSON_NAOFISCAL_FUNDO_TROCO") {
    r = e.EPSON_NaoFiscal_Fundo_Troco(field(0), number(1));
  } else if (c == u"EPSON_NAOFISCAL_SANGRIA") {
    r = e.EPSON_NaoFiscal_Sangria(field(0), number(1));
  } else if (c == u"EPSON_OBTER_DADOS_JORNADA") {
    r = e.EPSON_Obter_Dados_Jornada(data);
  } else if (c == u"EPSON_RELATORIOFISCAL_ABRIR_DIA") {
    r = e.EPSON_RelatorioFiscal_Abrir_Dia();
  } else if (c == u"EPSON_RELATORIOFISCAL_LEITURAX") {
    r = e.EPSON_RelatorioFiscal_LeituraX();
  } else if (c == u"EPSON_OBTER_HORA_RELOGIO") {
    r = e.EPSON_Obter_Hora_Relogio(data);
  } else if (c == u"EPSON_RELATORIOFISCAL_RZ") {
    // The mode as its character; blank keeps the clock.
    const QString modo = field(2);
    // The library takes the character code, so "E" goes in as 69 and an empty field as 32, the
    // space.
    r = e.EPSON_RelatorioFiscal_RZ(field(0), field(1), modo.isEmpty() ? 32 : modo[0].unicode(), data);
  } else if (c == u"EPSON_IMPRESSORA_ABRIR_GAVETA") {
    r = e.EPSON_Impressora_Abrir_Gaveta();
  } else {
    r = 0x0202;  // "Comando inválido"
  }
  // Every library error becomes status 1, and data is passed on only with status 0.
  return {r == 0 ? 0 : 1, r == 0 ? data : QString()};
}

}  // namespace vd::devices
