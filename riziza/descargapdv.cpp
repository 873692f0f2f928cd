/*
 * Writes an order, a deletion or a day's cash as a text file of section lines and fixed-position
 * data lines, then moves finished files from the local folder to the server folder.
 * DescargaPDVOnline picks the job by mode, the descarrega functions pass their rows to a Descarga,
 * and that object collects lines in memory until fecha writes them in one go. The closing [FIM]
 * line links the two halves: fecha adds it only when no row failed, and transfere carries only
 * files that end with it. A finished file that cannot be delivered stays in the local folder for a
 * later call.
 */
#include "riziza/descargapdv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "riziza/descargapdv_p.h"
#include "riziza/gravacaovenda.h"
#include "riziza/processacarga.h"
#include "riziza/vendariziza.h"

namespace riziza {

namespace descarga {

namespace {

// Null becomes empty text, which linha then pads to blanks. An invalid date is also blank, while a
// time that cannot be read keeps its raw text. Reals use up to 15 significant digits with a
// decimal comma, so 1234.5 gives 1234,5.
QString formaTexto(const Campo& c, const QVariant& v) {
  if (v.isNull()) return {};
  switch (c.tipo) {
    case Tipo::Data: {
      const QDate d = asDate(v);
      return d.isValid() ? d.toString(u"dd/MM/yyyy") : QString();
    }
    case Tipo::Hora: {
      const QTime t = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
      return t.isValid() ? t.toString(u"hh:mm:ss") : asText(v);
    }
    case Tipo::Real:
      return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',').replace(u'e', u'E');
    case Tipo::Inteiro:
      return QString::number(v.toLongLong());
    default:
      return asText(v);
  }
}

// Null counts as 0. With a factor of 100, 12.5 becomes 1250 and is written as
// 00000000000000001250, with no decimal mark, so a reader has to know the factor.
QString numero(const QVariant& v, double fator) {
  const double n = std::round((v.isNull() ? 0.0 : v.toDouble()) * fator);
  const QString digitos = QStringLiteral("%1").arg(qint64(std::fabs(n)), 20, 10, QChar(u'0'));
  // A negative value keeps its sign and loses its last digit.
  return n < 0 ? (u'-' + digitos).left(20) : digitos;
}

}  // namespace

// The fields are joined with no separator, so position alone tells them apart. Text fields are
// padded on the right or cut to largura; the scaled numbers take 20 characters and do not look at
// largura. A missing column throws, whereas a null in a column that is there is written as blanks
// or zeros.
QString linha(const Secao& s, const Row& r) {
  QString l;
  for (const Campo& c : s.campos) {
    const QString coluna = QString::fromLatin1(c.coluna);
    if (!r.contains(coluna)) throw std::runtime_error(("Field '" + coluna + "' not found").toStdString());
    const QVariant v = r.value(coluna);
    l += c.forma == Forma::Centesimos  ? numero(v, 100)
         : c.forma == Forma::Milesimos ? numero(v, 1000)
                                       : formaTexto(c, v).leftJustified(c.largura, u' ', true);
  }
  return l;
}

}  // namespace descarga

namespace {

using descarga::Tabela;

const QString kModulo = QStringLiteral("Venda Balcão ");
const QString kFim = QStringLiteral("[FIM]");
const QString kInvalido = QStringLiteral("ARQUIVO NÃO SERÁ ENVIADO POIS É INVÁLIDO!");

// gravaLinhas ends the last line with a break too, so splitting leaves one empty item at the end;
// it is dropped so that last() is the real last line. A file that cannot be opened gives an empty
// list.
QStringList leLinhas(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList l = vd::cp1252::decode(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

bool gravaLinhas(const QString& caminho, const QStringList& linhas) {
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = vd::cp1252::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  return f.write(bytes) == bytes.size() && f.flush();
}

// One call's file: its lines, whether a line failed, the order's customer for the audit rows.
class Descarga {
 public:
  Descarga(TFVendaRiziza& v, const QString& arquivo) : v_(v), arquivo_(arquivo) {}

  void registra(const QString& pedido, const QString& cliente, const QString& texto) {
    v_.gravacao->LogOperacao(v_, pedido, cliente, texto, kModulo);
  }
  // The section line and the row's data line, or the error line and its audit row.
  void escreve(Tabela t, const Row& r, const QString& pedido) {
    const descarga::Secao& s = descarga::secao(t);
    // The section line goes in before the row is rendered, so a row that fails shows up as its
    // section line followed by the error line.
    linhas_ << QString::fromLatin1(s.nome);
    // A bad row does not stop the file: the remaining rows are still written, and falhou sets
    // erro_ so that [FIM] is withheld.
    try {
      linhas_ << descarga::linha(s, r);
    } catch (const std::exception& e) {
      falhou(QString::fromLatin1(s.tabela), QStringLiteral("tabela ") + QString::fromLatin1(s.tabela), pedido,
             QString::fromUtf8(e.what()));
    }
    if (progresso_) {
      progresso_->Gauge1->setValue(progresso_->Gauge1->value() + 1);
      vd::dialogHost().processEvents();
    }
  }
  void falhou(const QString& tabela, const QString& referente, const QString& pedido, const QString& mensagem) {
    linhas_ << QStringLiteral("Erro ao gerar linha ") + tabela + QStringLiteral(": ") + mensagem;
    registra(
        pedido, cliente,
        QStringLiteral("Erro ao gerar arquivo de descarga referente a ") + referente + QStringLiteral(". ") + mensagem);
    erro_ = true;
  }
  void adiciona(const QString& l) { linhas_ << l; }
  // Writes the file, with "[FIM]" when no line failed; true when the file is complete.
  bool fecha() {
    if (!erro_) linhas_ << kFim;
    // The write comes first in the condition, so a file with failed rows is still saved, without
    // [FIM], and false is returned.
    return gravaLinhas(arquivo_, linhas_) && !erro_;
  }
  void abreProgresso(const QString& processando, int maximo) {
    progresso_ = std::make_unique<TFProcessaCarga>();
    progresso_->setWindowTitle(QStringLiteral("VENDRINO - Processando Carga do PDV, Aguarde..."));
    progresso_->Label3->setText(processando);
    progresso_->Tabela->clear();
    progresso_->Arquivo->setText(QFileInfo(arquivo_).fileName());
    progresso_->Gauge1->setMaximum(maximo);
    progresso_->Gauge1->setValue(0);
    vd::dialogHost().showModeless(*progresso_);
    vd::dialogHost().processEvents();
  }
  void etapa(const QString& texto) {
    if (progresso_) progresso_->Tabela->setText(texto);
  }

  // Read by falhou for its audit rows, so it has to be set before the first escreve; deletion and
  // cash files leave it empty.
  QString cliente;

 private:
  TFVendaRiziza& v_;
  QString arquivo_;
  QStringList linhas_;
  bool erro_ = false;
  // Null unless abreProgresso was called, which escreve and etapa check. The window belongs to
  // this object and goes away with it when the descarrega function returns.
  std::unique_ptr<TFProcessaCarga> progresso_;
};

std::vector<Row> selecao(const Database& db, const QString& sql, const QVariantMap& p) {
  return db.select(sql, p);
}

// The order's fiscal documents and what hangs on them, each table with the text the window shows for it.
struct Fiscal {
  Tabela tabela;
  const char* etapa;
  const char* sql;
};
// The order here is the order of the fiscal sections in the file. The dependent tables are joined
// to NFISCAL because the order number is taken from NF_PEDIDO. Each query is run with the same two
// parameters, :E for the company and :P for the order.
const Fiscal kFiscais[] = {
    {Tabela::NFiscal, "Operações de Cupons Fiscais",
     "SELECT * FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_PEDIDO = :P ORDER BY NF_TIPO, NF_NUMERO"},
    {Tabela::NFItens, "Itens - Operações de Cupons Fiscais/CF-e-SAT/NFC-e",
     "SELECT NFITENS.* FROM NFITENS INNER JOIN NFISCAL ON NF_EMPRESA = NFI_EMPRESA AND NF_NUMERO = NFI_CODIGO AND "
     "NF_TIPO = NFI_TIPO WHERE NFI_EMPRESA = :E AND NF_PEDIDO = :P ORDER BY NFI_TIPO, NFI_CODIGO, NFI_SEQI"},
    {Tabela::NFVencs, "Vencimentos - Operações de Cupons Fiscais/CF-e-SAT/NFC-e",
     "SELECT NFVENCS.* FROM NFVENCS INNER JOIN NFISCAL ON NF_EMPRESA = NFV_EMPRESA AND NF_NUMERO = NFV_NF AND "
     "NF_TIPO = NFV_TIPO WHERE NFV_EMPRESA = :E AND NF_PEDIDO = :P ORDER BY NFV_TIPO, NFV_NF, NFV_DOCTO"},
    {Tabela::NFiscalTotais, "Nota Fiscal Totais - Operações de Cupons Fiscais/CF-e-SAT/NFC-e",
     "SELECT NFISCALTOTAIS.* FROM NFISCALTOTAIS INNER JOIN NFISCAL ON NF_EMPRESA = NFT_EMPRESA AND NF_NUMERO = "
     "NFT_NUMERO AND NF_TIPO = NFT_TIPO WHERE NFT_EMPRESA = :E AND NF_PEDIDO = :P"},
    {Tabela::NFiscalTotaisItens, "Nota Fiscal Totais Itens - Operações de Cupons Fiscais/CF-e-SAT/NFC-e",
     "SELECT NFISCALTOTAISITENS.* FROM NFISCALTOTAISITENS INNER JOIN NFISCAL ON NF_EMPRESA = NFTI_EMPRESA AND "
     "NF_NUMERO = NFTI_CODIGO AND NF_TIPO = NFTI_TIPO WHERE NFTI_EMPRESA = :E AND NF_PEDIDO = :P"},
};

// The fiscal rows are read before anything is written because their number goes into the first
// line: one order row and three fiscal rows give 4. The ATENDIM, PEDIVEI and PEDIVEV rows are
// fetched later and are not part of that number. The order is flagged as unloaded only after fecha
// succeeds or when PEDIVE has no such row, so an order with a failed row keeps its flag as it was.
bool descarregaPedido(TFVendaRiziza& v, const QString& arquivo, const QString& pedido, bool mostraProgresso) {
  Database& db = v.db();
  const QVariantMap chave{{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("P"), pedido}};
  const auto pedidos =
      selecao(db, QStringLiteral("SELECT * FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"), chave);
  std::vector<std::vector<Row>> fiscais;
  int contagem = int(pedidos.size());
  for (const Fiscal& f : kFiscais) {
    fiscais.push_back(selecao(db, QString::fromUtf8(f.sql), chave));
    contagem += int(fiscais.back().size());
  }
  Descarga d(v, arquivo);
  if (mostraProgresso) d.abreProgresso(QStringLiteral("Processando Pedido Nº"), contagem);
  // An order the table does not hold leaves no file.
  if (pedidos.empty()) {
    MarcaPedidoDescarregado(v, pedido);
    d.registra(pedido, {},
               QStringLiteral("Geração de descarga do pedido: ") + pedido + QStringLiteral(", ocorrida com sucesso!"));
    return true;
  }
  d.cliente = asText(pedidos.front().value(QStringLiteral("PEDV_CLIENTE"))).trimmed();
  d.adiciona(QString::number(contagem));
  for (const Row& p : pedidos) {
    d.etapa(pedido);
    d.escreve(Tabela::Pedive, p, pedido);
    const QVariantMap doPedido{{QStringLiteral("E"), p.value(QStringLiteral("PEDV_EMPRESA"))},
                               {QStringLiteral("P"), p.value(QStringLiteral("PEDV_NUMERO"))}};
    for (const Row& r : selecao(db,
                                QStringLiteral("SELECT * FROM ATENDIM WHERE ATEND_EMPRESA = :E AND "
                                               "ATEND_PEDIDO = :P"),
                                doPedido))
      d.escreve(Tabela::Atendim, r, pedido);
    for (const Row& r : selecao(db,
                                QStringLiteral("SELECT * FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND "
                                               "PEDVI_NUMEROPED = :P ORDER BY PEDVI_SEQUENCIA"),
                                doPedido))
      d.escreve(Tabela::Pedivei, r, pedido);
    for (const Row& r : selecao(db,
                                QStringLiteral("SELECT * FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND "
                                               "PEDVV_NUMEROPED = :P ORDER BY PEDVV_VENCDATA, PEDVV_DOCTO"),
                                doPedido))
      d.escreve(Tabela::Pedivev, r, pedido);
  }
  // fiscais was filled by walking kFiscais, so one index gives both a result and its table and
  // text.
  for (size_t i = 0; i < fiscais.size(); ++i) {
    if (fiscais[i].empty()) continue;
    d.etapa(QString::fromUtf8(kFiscais[i].etapa));
    for (const Row& r : fiscais[i]) d.escreve(kFiscais[i].tabela, r, pedido);
  }
  if (!d.fecha()) return false;
  MarcaPedidoDescarregado(v, pedido);
  d.registra(pedido, d.cliente,
             QStringLiteral("Geração de descarga do pedido: ") + pedido + QStringLiteral(", ocorrida com sucesso!"));
  return true;
}

bool descarregaExclusao(TFVendaRiziza& v, const QString& arquivo, const QString& pedido, const QString& caixa) {
  Descarga d(v, arquivo);
  d.adiciona(QStringLiteral("1"));
  d.adiciona(QStringLiteral("[EXCLUSAO]"));
  // Positions matter here: company in 2 characters, order in 6, the register as it comes. Company
  // 1, order 1234 and register 05 give "1 1234  05".
  d.adiciona(v.sessao().Empresa.leftJustified(2, u' ', true) + pedido.leftJustified(6, u' ', true) + caixa);
  if (!d.fecha()) return false;
  d.registra(pedido, {}, QStringLiteral("Geração de descarga de EXCLUSÃO do pedido: ") + pedido);
  return true;
}

// The cheques are chosen by company and entry date, not by register. The first line counts just
// the cash entries, while the progress window's maximum takes in the cheques as well; a day with
// neither still gives a file, with 0 and [FIM].
bool descarregaCaixa(TFVendaRiziza& v, const QString& arquivo, const QString& data, const QString& caixa) {
  Database& db = v.db();
  const QDate dia = QDate::fromString(data, u"dd/MM/yyyy");
  const auto lancamentos = selecao(
      db,
      QStringLiteral("SELECT * FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_CAIXA = :C AND CXLA_DATA = :D ORDER "
                     "BY CXLA_ORDEM"),
      {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("C"), caixa}, {QStringLiteral("D"), dia}});
  const auto cheques =
      selecao(db, QStringLiteral("SELECT * FROM CONTCHEQUE WHERE CH_PEMPRESA = :E AND CH_ENTRADA = :D"),
              {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("D"), dia}});
  Descarga d(v, arquivo);
  d.abreProgresso(QStringLiteral("Processando Lançamentos Caixa"), int(lancamentos.size() + cheques.size()));
  d.adiciona(QString::number(lancamentos.size()));
  if (!lancamentos.empty()) d.etapa(QStringLiteral("Operações de Caixa"));
  for (const Row& r : lancamentos) d.escreve(Tabela::CaixaLa, r, {});
  if (!cheques.empty()) d.etapa(QStringLiteral("Operações de Cheques"));
  for (const Row& r : cheques) d.escreve(Tabela::ContCheque, r, {});
  if (!d.fecha()) return false;
  d.registra({}, {}, QStringLiteral("Geração de descarga do CAIXA concluída com sucesso!"));
  return true;
}

// Carries each complete file of the local folder to the server folder; an incomplete one is marked and stays.
// False when the server kept refusing one file (the call ends there).
bool transfere(const QString& local, const QString& servidor) {
  // Matches the names built in DescargaPDVOnline: ten digits for month, day, hour, minute and
  // second, then an extension. 5 March at 14:25:30 gives 0305142530. Sorted by name, files of one
  // year therefore go oldest first.
  static const QRegularExpression nome(QStringLiteral("^\\d{10}\\.[^.]+$"));
  if (!QFileInfo(local).isDir()) return true;
  for (const QFileInfo& arquivo : QDir(local).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
    if (!nome.match(arquivo.fileName()).hasMatch() || !arquivo.isWritable()) continue;
    QStringList linhas = leLinhas(arquivo.filePath());
    if (linhas.isEmpty() || linhas.last() != kFim) {
      linhas << kInvalido;
      gravaLinhas(arquivo.filePath(), linhas);
      continue;
    }
    const QString copia = servidor + u'/' + arquivo.fileName();
    // Up to four tries per file with one second between them. The first file that uses them up
    // ends the whole transfer, so later files wait for another call. An empty servidor counts as a
    // failure each time, and so does a name that already exists there, because QFile::copy does
    // not overwrite.
    for (int falhas = 0;;) {
      if (!servidor.isEmpty() && QFile::copy(arquivo.filePath(), copia)) {
        // The copy is read back, and the local file is removed only once [FIM] is found at the
        // copy's end. A copy that fails this test is deleted, or the next QFile::copy would be
        // refused.
        const QStringList lida = leLinhas(copia);
        if (!lida.isEmpty() && lida.last() == kFim) {
          QFile::remove(arquivo.filePath());
          break;
        }
        QFile::remove(copia);
      }
      if (++falhas == 4) return false;
      vd::sleeper().sleepMs(1000);
    }
  }
  return true;
}

}  // namespace

// Turns a database exception into false instead of passing it on. The number of rows updated is
// not checked.
bool MarcaPedidoDescarregado(TFVendaRiziza& v, const QString& pedido) {
  try {
    v.db().exec(QStringLiteral("UPDATE PEDIVE SET PEDV_DESCARGAPDV = :S WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                {{QStringLiteral("S"), QStringLiteral("True")},
                 {QStringLiteral("E"), v.sessao().Empresa},
                 {QStringLiteral("P"), pedido}});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool DescargaPDVOnline(TFVendaRiziza& v, const QString& modo, const QString& pedido, const QString& data,
                       const QString& caixa, const QString& exclusao, bool mostraProgresso) {
  // Opens the input gate on every way out, including early returns and exceptions thrown outside
  // the try block.
  struct Libera {
    ~Libera() { vd::inputGate().unblock(); }
  } libera;
  vd::inputGate().block();
  const QString local = vd::programFolder() + QStringLiteral("/DescargaPDV");
  // An installation without a load-file folder has no server folder: its files wait here.
  const QString carga = v.estacao().CaminhoCarga.trimmed();
  const QString servidor = carga.isEmpty() ? QString() : vd::mapWindowsPath(carga) + QStringLiteral("/DescargaPDV");
  if (!QDir().mkpath(local) || (!servidor.isEmpty() && !QDir().mkpath(servidor))) {
    // The local folder alone decides here: if just the server folder could not be made, the file
    // is still written and waits in the local one.
    if (!QDir().mkpath(local)) {
      vd::inputGate().unblock();
      vd::messageBox(QStringLiteral("O PDV não está conseguindo comunicar-se com o Retaguarda e também não está "
                                    "permitindo gravar as Descargas na pasta Local. O arquivo não será gerado!"),
                     QStringLiteral("Venda Balcão"), vd::BoxIcon::Error);
      return false;
    }
  }
  const QString arquivo = local + u'/' + vd::clock().now().toString(u"MMddHHmmss") + u'.' + v.panel(1).trimmed();
  bool completo = false;
  try {
    // Any other mode leaves completo false, but transfere still runs and carries the files already
    // waiting.
    if (modo == u"PEDIDO")
      completo = exclusao.isEmpty() ? descarregaPedido(v, arquivo, pedido, mostraProgresso)
                                    : descarregaExclusao(v, arquivo, pedido, caixa);
    else if (modo == u"CAIXA")
      completo = descarregaCaixa(v, arquivo, data, caixa);
    // completo speaks only of the file made by this call, so a failed transfer does not change it;
    // this exit skips the closing audit row.
    if (!transfere(local, servidor)) return completo;
  } catch (const std::exception& e) {
    v.gravacao->LogOperacao(v, {}, {},
                            QStringLiteral("Houve um erro na função \"DescargaPDVOnline\" com a mensagem: ") +
                                QString::fromUtf8(e.what()) + QStringLiteral(". Arquivo de descarga não foi gerado!"),
                            kModulo);
    return false;
  }
  vd::inputGate().unblock();
  v.gravacao->LogOperacao(v, {}, {},
                          QStringLiteral("Geração do arquivo de descarga on-line ocorrida em ") +
                              vd::clock().now().date().toString(u"dd/MM/yyyy"),
                          kModulo);
  return completo;
}

}  // namespace riziza
