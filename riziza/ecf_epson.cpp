// The EPSON branch of the coupon routines: every command goes to the Epson library or, when the workstation
// uses the Epson agent, as a command line through its exchange folder; refusals are decoded by VerEpson.
#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/devices/epagente.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza::ecf {

namespace {

using vd::devices::EpsonLibrary;

const QString kPastaEPAgente = QStringLiteral("C:\\Arquivos de programas\\Epson\\EPAgente\\Custom");
int esperaEPAgenteMs = 30000;

QString pastaEPAgente() {
  const QString pasta = vd::mapWindowsPath(kPastaEPAgente);
  QDir().mkpath(pasta);
  return pasta;
}

// The library's port: its state call answers non-zero while the port is open.
bool portaAberta(EpsonLibrary& e) {
  return e.EPSON_Serial_Obter_Estado_Com() != 0;
}

void fechaPorta(EpsonLibrary& e) {
  if (portaAberta(e)) e.EPSON_Serial_Fechar_Porta();
}

// One command to the printer, through the library or the agent. `direto` calls the library; `nome` and
// `campos` make the agent's command line. The result: 0 accepted.
class Epson {
 public:
  explicit Epson(TFVendaRiziza& v) : Epson(v, v.ws.UsaEPAgente) {}
  // `viaAgente` false: the library whatever the workstation's setting.
  Epson(TFVendaRiziza& v, bool viaAgente) : v_(v), lib_(*v.devices.epson), agente_(viaAgente) {}

  bool agente() const { return agente_; }
  EpsonLibrary& lib() { return lib_; }

  int envia(const QString& nome, const QStringList& campos, const std::function<int(EpsonLibrary&)>& direto) {
    const int r = agente_ ? troca(nome, campos) : direto(lib_);
    v_.dev.RetornoEpson = r;
    return r;
  }
  // A command that must be accepted: a refusal shows the printer's text, closes the port and aborts.
  void exige(const QString& nome, const QStringList& campos, const std::function<int(EpsonLibrary&)>& direto,
             QWidget* foco = nullptr) {
    if (envia(nome, campos, direto) == 0) return;
    VerEpson(v_, 4, true);
    if (!agente_) fechaPorta(lib_);
    if (foco) foco->setFocus();
    vd::abortSilently();
  }
  // A query: the data it returns (the library's buffer, or the agent's reply from its 11th character).
  QString consulta(const QString& nome, int largura, const std::function<int(EpsonLibrary&, QString&)>& direto) {
    QString dados(largura, u' ');
    exige(nome, {}, [&](EpsonLibrary& e) { return direto(e, dados); });
    return agente_ ? v_.dev.RetornoEPAgente.mid(10, largura) : dados;
  }
  // The port asked at the start of a routine; a closed one goes through VerEpson, which opens it again.
  // True when the routine may go on.
  bool verificaPorta() {
    if (agente_ || portaAberta(lib_)) return true;
    return VerEpson(v_, 2, true) == 0 && portaAberta(lib_);
  }
  void fecha() {
    if (!agente_) fechaPorta(lib_);
  }

 private:
  int troca(const QString& nome, const QStringList& campos) {
    ApagaRetornoEpson();
    EnviaEPAgente(nome + u'|' + (campos.isEmpty() ? QString() : campos.join(u'|') + u'|'));
    return TrataRetornoEpson(v_);
  }

  TFVendaRiziza& v_;
  EpsonLibrary& lib_;
  bool agente_;
};

int corte(const TFVendaRiziza& v) {
  return v.estacao().GuilhotinaEpson ? 1 : 0;
}

QString estadoCupom(Epson& e) {
  return e
      .consulta(QStringLiteral("EPSON_Obter_Estado_Cupom"), 56,
                [](EpsonLibrary& l, QString& b) { return l.EPSON_Obter_Estado_Cupom(b); })
      .left(2);
}

QString contadores(Epson& e) {
  return e.consulta(QStringLiteral("EPSON_Obter_Contadores"), 84,
                    [](EpsonLibrary& l, QString& b) { return l.EPSON_Obter_Contadores(b); });
}

// The printer's tax index of the item's department (its own code when the department has none).
QString indiceAliquota(TFVendaRiziza& v, const QString& departamento) {
  const auto d =
      v.db().selectFirst(QStringLiteral("DFIS_INDICE"), QStringLiteral("FROM DEPTOFIS WHERE DFIS_CODIGO = :C"),
                         {{QStringLiteral("C"), departamento}});
  const QString indice = d ? Texto(*d, "DFIS_INDICE") : QString();
  return indice.isEmpty() ? departamento : indice;
}

void abreCupom(TFVendaRiziza& v, Epson& e, const CompradorCupom& comprador) {
  if (!e.verificaPorta()) vd::abortSilently();
  const int c = corte(v);
  // A voucher or report an earlier failure left open is closed first, whatever it answers.
  const QString antes = estadoCupom(e);
  if (antes == u"02")
    e.envia(QStringLiteral("Epson_NaoFiscal_Fechar_CCD"), {QString::number(c)},
            [c](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Fechar_CCD(c); });
  else if (antes == u"04")
    e.envia(QStringLiteral("EPSON_NaoFiscal_Fechar_Relatorio_Gerencial"), {QString::number(c)},
            [c](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(c); });
  if (estadoCupom(e) == u"00") {
    const QString branco = QStringLiteral(" ");
    auto ouBranco = [&](const QString& s) { return s.trimmed().isEmpty() ? branco : s; };
    const QString cpf = ouBranco(comprador.CpfCnpj), nome = ouBranco(comprador.Nome.left(30)),
                  endereco = ouBranco(comprador.Endereco.left(40));
    const bool comDados = cpf != branco;
    e.exige(
        QStringLiteral("EPSON_Fiscal_Abrir_Cupom"),
        comDados ? QStringList{cpf, nome, endereco, branco, QStringLiteral("3")}
                 : QStringList{branco, branco, branco, branco, QStringLiteral("2")},
        [&](EpsonLibrary& l) {
          return comDados ? l.EPSON_Fiscal_Abrir_Cupom(cpf, nome, endereco, branco, 2)
                          : l.EPSON_Fiscal_Abrir_Cupom(branco, branco, branco, branco, 1);
        },
        v.VPedvi_Produto);
  }
  v.dev.NumeroCupomFiscal = contadores(e).left(6);
  CupomIniciado(v);
}

}  // namespace

void DefineEsperaEPAgente(int ms) {
  esperaEPAgenteMs = ms;
}

void ApagaRetornoEpson() {
  const QDir pasta(pastaEPAgente());
  for (const QString& f : pasta.entryList({vd::devices::epagente::kReplyFilter}, QDir::Files))
    QFile::remove(pasta.filePath(f));
}

void EnviaEPAgente(const QString& comando) {
  const QString arquivo = QDir(pastaEPAgente()).filePath(vd::devices::epagente::kRequestFile);
  vd::writeFileAtomic(arquivo, vd::cp1252::encode(comando + QStringLiteral("\r\n.\r\n")));
}

int TrataRetornoEpson(TFVendaRiziza& v) {
  v.dev.RetornoEPAgente = QStringLiteral("1");
  for (;;) {
    // A bounded wait on the folder; a reply being written is read once whole (it is renamed into place).
    const QString resposta = vd::devices::epagente::waitForReply(pastaEPAgente(), esperaEPAgenteMs);
    if (!resposta.isEmpty()) {
      QFile f(resposta);
      if (f.open(QIODevice::ReadOnly)) {
        const QString linha = vd::cp1252::decode(f.readLine()).trimmed();
        f.close();
        bool ok = false;
        const int status = linha.mid(8, 1).toInt(&ok);
        if (ok) {
          QFile::remove(resposta);
          v.dev.RetornoEPAgente = linha;
          v.dev.EstadoPortaEpson = 0;
          return status;
        }
      }
      // Unreadable or not a reply: taken out of the way so the wait does not spin on it.
      QFile::remove(resposta);
      v.dev.EstadoPortaEpson = 1;
      continue;
    }
    vd::inputGate().unblock();
    if (!::funcoes::PerguntaSimNao(QStringLiteral("EPSON"),
                                   QStringLiteral("Impressora sem resposta. Continua Tentando ?"),
                                   vd::MsgDlgType::Confirmation, false)) {
      v.dev.EstadoPortaEpson = 1;
      return 1;
    }
  }
}

QString TextoEstadoEpson(const QString& estado, int tipo) {
  bool ok = true;
  switch (tipo) {
    case 1:
      return TextoParametroEpson(estado.mid(0, 2).toInt(&ok), estado.mid(2, 2));
    case 2:
      return TextoPortaEpson(estado.mid(4, 4).toInt(&ok, 16));
    case 3:
      return TextoPalavraEstadoEpson(estado.mid(8, 4).toInt(&ok, 16));
    case 4:
      return TextoComandoEpson(estado.mid(16, 4).toUpper().toInt(&ok, 16));
    default:
      return {};
  }
}

int VerEpson(TFVendaRiziza& v, int tipo, bool mostra) {
  EpsonLibrary& lib = *v.devices.epson;
  const bool agente = v.ws.UsaEPAgente;
  if (!agente && !portaAberta(lib)) {
    for (int tentativa = 1; tentativa <= 7; ++tentativa) {
      v.dev.EstadoPortaEpson = lib.EPSON_Serial_Abrir_PortaEx();
      if (tentativa >= 5) vd::sleeper().sleepMs(100);
      if (v.dev.EstadoPortaEpson == 0) break;
    }
  } else if (!agente) {
    v.dev.EstadoPortaEpson = 0;
  }
  if (v.dev.EstadoPortaEpson != 0) {
    if (!agente && mostra) {
      vd::inputGate().unblock();
      vd::messageBox(QStringLiteral("Impressora Não Responde."), QStringLiteral("EPSON"), vd::BoxIcon::Error);
      // The next sale reads this mark and cancels the coupon left open.
      vd::writeFileAtomic(vd::programFile(QStringLiteral("LogTEF.txt")), QByteArrayLiteral("1"));
    }
    if (v.dev.FechandoCupom && mostra) DesfazCartaoPendente(v);
    return 1;
  }
  QString estado;
  if (agente) {
    ApagaRetornoEpson();
    EnviaEPAgente(QStringLiteral("EPSON_Obter_Estado_Impressora|"));
    if (TrataRetornoEpson(v) == 0) estado = v.dev.RetornoEPAgente.mid(10, 20);
  } else {
    QString buffer(20, u' ');
    lib.EPSON_Obter_Estado_Impressora(buffer);
    if (!buffer.trimmed().isEmpty()) estado = buffer;
  }
  if (estado.trimmed().isEmpty()) {
    vd::inputGate().unblock();
    if (mostra)
      vd::messageBox(QStringLiteral("Erro ao tentar obter estado da impressora"), QStringLiteral("EPSON"),
                     vd::BoxIcon::Error);
    return 1;
  }
  const QString texto = TextoEstadoEpson(estado.leftJustified(20, u'0'), tipo);
  if (texto.isEmpty()) return 0;
  if (mostra) {
    vd::inputGate().unblock();
    vd::messageBox(texto, QStringLiteral("EPSON"), vd::BoxIcon::Error);
  }
  return 1;
}

ItemCupom ImprimeItemEpson(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                           const CompradorCupom& comprador) {
  Epson e(v);
  ItemCupom r;
  if (primeiroItem && !v.dev.CupomAberto) {
    abreCupom(v, e, comprador);
    r.AbriuCupom = true;
    e.fecha();
  }
  r.Coo = v.dev.NumeroCupomFiscal;
  if (!e.verificaPorta()) vd::abortSilently();

  const ValoresItem val = ValoresDoItem(v, item);
  const bool pesavel = Texto(item.ProdutoLinha, "PRO_PESAVEL") == u"True";
  const QString descricao = val.estendida.isEmpty() ? val.descricao : val.estendida;
  const QString qtde = Digitos(item.Qtde, pesavel ? QStringLiteral("0.000") : QStringLiteral("0.00"), 1);
  const int casasQtde = pesavel ? 3 : 2;
  const QString mascara = val.tresCasas ? QStringLiteral("0.000") : QStringLiteral("0.00");
  const int casasPreco = val.tresCasas ? 3 : 2;
  const QString preco = Digitos(val.unitario, mascara, 1);
  const QString unidade = val.unidade;
  const QString departamento = val.aliquota;
  // The checks run in this order; nothing is sent for an item with a blank value.
  if (val.codigo.isEmpty())
    RecusaItem(v, QStringLiteral("O Código do produto está em branco! Não é possível vender este ítem!"));
  if (descricao.trimmed().isEmpty())
    RecusaItem(v, QStringLiteral("O nome reduzido do produto está em branco! Não é possível vender este ítem!"));
  if (item.Qtde <= 0)
    RecusaItem(v, QStringLiteral("A quantidade do produto está em branco! Não é possível vender este ítem!"));
  if (unidade.isEmpty())
    RecusaItem(v, QStringLiteral("A unidade de medida do produto está em branco! Não é possível vender este ítem!"));
  if (val.unitario <= 0)
    RecusaItem(v, QStringLiteral("O Valor do produto está em branco! Não é possível vender este ítem!"));
  if (departamento.isEmpty())
    RecusaItem(v, QStringLiteral("O Departamento Fiscal do produto está em branco! Não é possível vender este ítem!"));
  const QString indice = indiceAliquota(v, departamento);
  const int linhas = v.estacao().LinhasItemEpson;

  e.exige(
      QStringLiteral("EPSON_Fiscal_Vender_Item"),
      {val.codigo, descricao, qtde, QString::number(casasQtde), unidade, preco, QString::number(casasPreco), indice,
       QString::number(linhas)},
      [&](EpsonLibrary& l) {
        return l.EPSON_Fiscal_Vender_Item(val.codigo, descricao, qtde, casasQtde, unidade, preco, casasPreco, indice,
                                          linhas);
      },
      v.VPedvi_Produto);
  r.NumeroItem = ++v.dev.ItensCupom;
  if (!e.agente()) vd::sleeper().sleepMs(500);
  // The printer's item total must be the recorded one, on either transport: the difference goes as the
  // item's discount (or surcharge) right after it.
  if (val.ajuste != 0) {
    const QString valor = Digitos(std::abs(val.ajuste), mascara, 1);
    const int desconto = val.ajuste > 0 ? 1 : 0;
    e.exige(
        QStringLiteral("EPSON_Fiscal_Desconto_Acrescimo_Item"),
        {valor, QString::number(casasPreco), QString::number(desconto), QStringLiteral("0")},
        [&](EpsonLibrary& l) { return l.EPSON_Fiscal_Desconto_Acrescimo_Item(valor, casasPreco, desconto, 0); },
        v.VPedvi_Produto);
    if (!e.agente()) vd::sleeper().sleepMs(500);
  }
  e.fecha();
  return r;
}

namespace {

// The eight lines under the coupon: the customer's data when the customer takes them, the shop's message,
// the seller line and the order's notes.
QStringList linhasMensagem(TFVendaRiziza& v) {
  const DadosMensagem d = DadosMensagemCupom(v);
  const QString& mensagem = d.mensagem;
  const QString& obs = d.obs;
  const auto& cli = d.cliente;
  auto parte = [](const QString& s, int de) { return s.mid(de, 56).trimmed(); };
  QStringList l;
  if (cli) {
    l << QStringLiteral("Nome: ") + Texto(*cli, "CLI_RAZAO")
      << QStringLiteral("Endereco: ") + Texto(*cli, "CLI_ENDERECO") + u' ' + Texto(*cli, "CLI_NUMERO") + u' ' +
             Texto(*cli, "CLI_BAIRRO")
      << QStringLiteral("Cidade: ") + Texto(*cli, "CLI_CIDADE")
      << QStringLiteral("CPF/CNPJ: ") + Texto(*cli, "CLI_CGCCPF") + QStringLiteral(" RG/IE: ") + Texto(*cli, "CLI_IE")
      << mensagem.mid(80, 40) << LinhaVendedor(v) << parte(obs, 0) << parte(obs, 56);
  } else {
    l << parte(mensagem, 0) << parte(mensagem, 56) << parte(mensagem, 112) << LinhaVendedor(v) << parte(obs, 0)
      << parte(obs, 56) << parte(obs, 112) << parte(obs, 168);
  }
  for (QString& s : l) {
    s = s.left(56);
    if (s.trimmed().isEmpty()) s = QStringLiteral(" ");
  }
  return l;
}

// The linked voucher of a payment method (amount in 13 digits of cents, instalments) and managerial report 1;
// each call accepted on 0. The library's port is opened for a document and closed after it.
DocumentosECF documentos(TFVendaRiziza& v, const std::shared_ptr<Epson>& e, const QString& meio,
                         const QString& valor, const QString& parcelas) {
  const int c = corte(v);
  auto abrePorta = [e] {
    if (!e->agente() && !portaAberta(e->lib())) e->lib().EPSON_Serial_Abrir_PortaEx();
  };
  auto linha = [e](const QString& l) {
    return e->envia(QStringLiteral("EPSON_NaoFiscal_Imprimir_Linha"), {l},
                    [&](EpsonLibrary& lib) { return lib.EPSON_NaoFiscal_Imprimir_Linha(l); }) == 0;
  };
  DocumentosECF d;
  d.vinculado = {[=] {
                   abrePorta();
                   return e->envia(QStringLiteral("EPSON_NaoFiscal_Abrir_CCD"),
                                   {meio, valor, QStringLiteral("2"), parcelas}, [&](EpsonLibrary& l) {
                                     return l.EPSON_NaoFiscal_Abrir_CCD(meio, valor, 2, parcelas);
                                   }) == 0;
                 },
                 linha,
                 [=] {
                   return e->envia(QStringLiteral("Epson_NaoFiscal_Fechar_CCD"), {QString::number(c)},
                                   [&](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Fechar_CCD(c); }) == 0;
                 }};
  d.relatorio = {[=] {
                   abrePorta();
                   return e->envia(QStringLiteral("EPSON_NaoFiscal_Abrir_Relatorio_Gerencial"), {QStringLiteral("01")},
                                   [&](EpsonLibrary& l) {
                                     return l.EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(QStringLiteral("1"));
                                   }) == 0;
                 },
                 linha,
                 [=] {
                   return e->envia(QStringLiteral("EPSON_NaoFiscal_Fechar_Relatorio_Gerencial"), {QString::number(c)},
                                   [&](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(c); }) ==
                          0;
                 }};
  return d;
}

void confissaoDivida(TFVendaRiziza& v, Epson& e, const PagamentoCupom& p, const QString& meio) {
  const DocumentosECF d =
      documentos(v, std::make_shared<Epson>(v, e.agente()), meio,
                 Digitos(Centavos(p.ValorPendenteVinculado), QStringLiteral("0.00"), 13), QStringLiteral("1"));
  ConfissaoDivida(v, p, d.vinculado, d.relatorio);
}

}  // namespace

FechamentoCupom ImprimeFinalEpson(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca) {
  Epson e(v);
  // A port text alone does not stop the payment; a port still closed does.
  if (!e.verificaPorta() && !e.agente() && (!portaAberta(e.lib()) || v.dev.EstadoPortaEpson != 0)) vd::abortSilently();
  if (p.PrimeiroPagamento && !v.dev.SubtotalImpresso) {
    const double a = Centavos(p.AcrescimoDesconto);
    if (a != 0) {
      const QString valor = Digitos(std::abs(a), QStringLiteral("0.00"), 1);
      const int desconto = a < 0 ? 1 : 0;
      e.exige(
          QStringLiteral("EPSON_Fiscal_Desconto_Acrescimo_Subtotal"),
          {valor, QStringLiteral("2"), QString::number(desconto), QStringLiteral("0")},
          [&](EpsonLibrary& l) { return l.EPSON_Fiscal_Desconto_Acrescimo_Subtotal(valor, 2, desconto, 0); },
          v.VPedvv_Cobranca);
    }
    v.dev.SubtotalImpresso = true;
  }
  const QString forma = Texto(cobranca, "COB_DESCRICAO");
  const QString codigo = CodigoDaForma(v, forma);
  // The printer's payment method number is the payment form's code.
  const QString meio = QString::number(codigo.toInt());
  const QString registro = forma + u'|' + Digitos(Centavos(p.Valor), QStringLiteral("0.00"), 1);
  if (v.dev.PagamentoImpresso != registro) {
    const QString valor = Digitos(Centavos(p.Valor), QStringLiteral("0.00"), 1);
    const QString valor13 = Digitos(Centavos(p.Valor), QStringLiteral("0.00"), 13);
    e.exige(
        QStringLiteral("EPSON_Fiscal_Pagamento"), {codigo, valor13, QStringLiteral("2"), QString(), QString()},
        [&](EpsonLibrary& l) {
          return l.EPSON_Fiscal_Pagamento(meio, valor, 2, QStringLiteral(" "), QStringLiteral(" "));
        },
        v.VPedvv_Cobranca);
    v.dev.PagamentoImpresso = registro;
  }
  if (Centavos(p.Restante) > 0) {
    e.fecha();
    v.dev.PagamentoImpresso.clear();
    return {};
  }
  AbreGavetaEpson(v);
  if (!e.agente() && !portaAberta(e.lib())) VerEpson(v, 2, true);
  const QStringList linhas = linhasMensagem(v);
  if (!e.agente())
    e.exige(
        QStringLiteral("EPSON_Fiscal_Imprimir_Mensagem"), linhas,
        [&](EpsonLibrary& l) { return l.EPSON_Fiscal_Imprimir_Mensagem(linhas); }, v.VPedvv_Cobranca);
  const int c = corte(v);
  const int adicional = 0;  // the additional coupon of a credit sale is not offered here
  e.exige(
      QStringLiteral("EPSON_Fiscal_Fechar_Cupom"), {QString::number(c), QString::number(adicional)},
      [&](EpsonLibrary& l) { return l.EPSON_Fiscal_Fechar_Cupom(c, adicional); }, v.VPedvv_Cobranca);
  CupomEncerrado(v);
  FechamentoCupom r{true, CCFEpson(v)};
  v.dev.NumeroCCF = r.NumeroCCF;
  if (p.ValorPendenteVinculado > 0) confissaoDivida(v, e, p, meio);
  e.fecha();
  return r;
}

void CancelaItemEpson(TFVendaRiziza& v, int numeroItem) {
  Epson e(v);
  if (!e.verificaPorta()) vd::abortSilently();
  const QString n = QString::number(numeroItem);
  e.exige(
      QStringLiteral("EPSON_Fiscal_Cancelar_Item"), {n},
      [&](EpsonLibrary& l) { return l.EPSON_Fiscal_Cancelar_Item(n); }, v.VPedvi_Produto);
  e.fecha();
}

void CancelaCupomEpson(TFVendaRiziza& v) {
  Epson e(v);
  if (!e.verificaPorta()) vd::abortSilently();
  e.exige(QStringLiteral("EPSON_Fiscal_Cancelar_Cupom"), {},
          [](EpsonLibrary& l) { return l.EPSON_Fiscal_Cancelar_Cupom(); });
  CupomEncerrado(v);
  e.fecha();
}

// The last coupon's cancellation. When the printer's last document is a credit or debit voucher (type "27"),
// the voucher of the order's last payment is cancelled first: its form's code, its amount as 13 digits without
// separator, and the document counter the printer gives.
void CancelaUltimoCupomEpson(TFVendaRiziza& v, const CancelamentoCupom& c) {
  Epson e(v);
  if (!e.verificaPorta()) vd::abortSilently();
  const QString tipo = e.consulta(QStringLiteral("EPSON_Obter_Informacao_Ultimo_Documento"), 30,
                                  [](EpsonLibrary& l, QString& b) {
                                    return l.EPSON_Obter_Informacao_Ultimo_Documento(b);
                                  })
                           .left(2);
  if (tipo == u"27") {
    const auto pagamento = v.db().selectFirst(
        QStringLiteral("PEDVV_VALOR, COB_CODIGO"),
        QStringLiteral("FROM PEDIVEV LEFT JOIN COBRA ON COB_DESCRICAO = PEDVV_COBRANCA WHERE PEDVV_EMPRESA = :E AND "
                       "PEDVV_NUMEROPED = :P ORDER BY PEDVV_DOCTO DESC"),
        {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("P"), c.pedido}});
    const QString meio = pagamento ? Texto(*pagamento, "COB_CODIGO") : QString();
    const QString valor =
        Digitos(pagamento ? pagamento->value(QStringLiteral("PEDVV_VALOR")).toDouble() : 0, QStringLiteral("0.00"), 13);
    const QString contador = e.consulta(QStringLiteral("EPSON_Obter_Contadores"), e.agente() ? 100 : 84,
                                        [](EpsonLibrary& l, QString& b) { return l.EPSON_Obter_Contadores(b); })
                                 .mid(72, 6);
    e.exige(QStringLiteral("EPSON_NaoFiscal_Cancelar_CCD"),
            {meio, valor, QStringLiteral("2"), QStringLiteral("1"), QString(), contador}, [&](EpsonLibrary& l) {
              return l.EPSON_NaoFiscal_Cancelar_CCD(meio, valor, 2, QStringLiteral("1"), contador);
            });
    const int corta = corte(v);
    e.exige(QStringLiteral("Epson_NaoFiscal_Fechar_CCD"), {QString::number(corta)},
            [&](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Fechar_CCD(corta); });
  }
  vd::sleeper().sleepMs(2000);
  e.exige(QStringLiteral("EPSON_Fiscal_Cancelar_Cupom"), {},
          [](EpsonLibrary& l) { return l.EPSON_Fiscal_Cancelar_Cupom(); });
  CupomEncerrado(v);
  e.fecha();
}

std::optional<QString> UltimoCooEpson(TFVendaRiziza& v) {
  Epson e(v);
  if (!e.verificaPorta()) vd::abortSilently();
  const QString coo = contadores(e).left(6);
  e.fecha();
  return coo;
}

void AbreGavetaEpson(TFVendaRiziza& v) {
  if (!v.estacao().UsaGaveta) return;
  Epson e(v);
  if (e.agente()) {
    e.exige(QStringLiteral("EPSON_Impressora_Abrir_Gaveta"), {},
            [](EpsonLibrary& l) { return l.EPSON_Impressora_Abrir_Gaveta(); });
    return;
  }
  EpsonLibrary& l = e.lib();
  if (!portaAberta(l)) l.EPSON_Serial_Abrir_PortaEx();
  // The drawer's answer is shown, not a reason to stop the sale.
  if (e.envia({}, {}, [](EpsonLibrary& x) { return x.EPSON_Impressora_Abrir_Gaveta(); }) != 0) VerEpson(v, 4, true);
  fechaPorta(l);
}

std::optional<QString> CupomAbertoEpson(TFVendaRiziza& v) {
  Epson e(v);
  if (!e.verificaPorta()) vd::abortSilently();
  std::optional<QString> coo;
  if (estadoCupom(e) == u"01") coo = contadores(e).left(6);
  e.fecha();
  return coo;
}

int CCFEpson(TFVendaRiziza& v) {
  Epson e(v);
  if (!e.agente() && !portaAberta(e.lib()) && e.lib().EPSON_Serial_Abrir_PortaEx() != 0) return 0;
  QString dados(84, u' ');
  if (e.envia(QStringLiteral("EPSON_Obter_Contadores"), {},
              [&](EpsonLibrary& l) { return l.EPSON_Obter_Contadores(dados); }) != 0)
    return 0;
  if (e.agente()) dados = v.dev.RetornoEPAgente.mid(10);
  return dados.mid(6, 6).trimmed().toInt();
}

namespace {

vd::devices::FiscalPrinterCore* emuladorEpson(const TFVendaRiziza& v) {
  auto* emulada = dynamic_cast<vd::devices::EmulatedEpson*>(v.devices.epson.get());
  return emulada ? &emulada->core() : nullptr;
}

}  // namespace

// The card voucher's documents: the card's amount and instalments (one when the reply gives none).
DocumentosECF DocumentosEpson(TFVendaRiziza& v, const QString& forma) {
  const int parcelas = v.TEF1.QuantidadeParcelas;
  return documentos(v, std::make_shared<Epson>(v), CodigoDaForma(v, forma),
                    Digitos(Centavos(v.TEF1.ValorTotal), QStringLiteral("0.00"), 13),
                    parcelas > 0 ? QString::number(parcelas) : QStringLiteral("1"));
}

// The customer's statement as a managerial report: a printer in error stops it before anything is sent; a
// report the printer refuses to open gets nothing more; the lines, framed by blank ones, go while the printer
// accepts them, and the report is closed in any case once opened.
void RelatorioGerencialEpson(TFVendaRiziza& v, const QStringList& linhas) {
  Epson e(v);
  e.envia(QStringLiteral("EPSON_Obter_Estado_Impressora"), {}, [](EpsonLibrary& l) {
    QString estado(20, u' ');
    return l.EPSON_Obter_Estado_Impressora(estado);
  });
  if (VerEpson(v, 3, false) != 0) vd::abortSilently();
  if (e.envia(QStringLiteral("EPSON_NaoFiscal_Abrir_Relatorio_Gerencial"), {QStringLiteral("1")},
              [](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(QStringLiteral("1")); }) != 0)
    return;
  QStringList corpo = QStringList(3, QStringLiteral(" ")) + linhas + QStringList(8, QStringLiteral(" "));
  for (const QString& linha : corpo) {
    if (v.dev.RetornoEpson != 0) break;
    e.envia(QStringLiteral("EPSON_NaoFiscal_Imprimir_Linha"), {linha},
            [&](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Imprimir_Linha(linha); });
  }
  const int c = corte(v);
  e.envia(QStringLiteral("EPSON_NaoFiscal_Fechar_Relatorio_Gerencial"), {QString::number(c)},
          [c](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(c); });
}

namespace {

// The day's X reading; on a printer whose fiscal day is not open yet and may still be opened today, the day's
// opening report instead. The agent prints while it answers: it is given time after each command.
void LeituraXEpson(TFVendaRiziza& v, const TelaRelatorio&) {
  Epson e(v);
  if (!e.verificaPorta()) vd::abortSilently();
  const int pausa = e.agente() ? 10000 : 1000;
  const QString jornada = e.consulta(QStringLiteral("EPSON_Obter_Dados_Jornada"), 67,
                                     [](EpsonLibrary& l, QString& b) { return l.EPSON_Obter_Dados_Jornada(b); });
  vd::sleeper().sleepMs(pausa);
  if (jornada.mid(64, 1) == u"0" && jornada.mid(66, 1) == u"1")
    e.exige(QStringLiteral("EPSON_RelatorioFiscal_Abrir_Dia"), {},
            [](EpsonLibrary& l) { return l.EPSON_RelatorioFiscal_Abrir_Dia(); });
  else
    e.exige(QStringLiteral("EPSON_RelatorioFiscal_LeituraX"), {},
            [](EpsonLibrary& l) { return l.EPSON_RelatorioFiscal_LeituraX(); });
  if (e.agente()) vd::sleeper().sleepMs(pausa);
  e.fecha();
}

// The Z reduction on the printer's own clock; `modo` 32 keeps the clock, 'E' enters summer time, 'S' leaves it.
void reducaoZEpson(Epson& e, int modo) {
  // The agent takes the reduction with its date and time blank.
  const QString relogio = e.agente() ? QString() : e.consulta(QStringLiteral("EPSON_Obter_Hora_Relogio"), 15,
                                     [](EpsonLibrary& l, QString& b) { return l.EPSON_Obter_Hora_Relogio(b); });
  QString resposta(5, u' ');
  e.exige(QStringLiteral("EPSON_RelatorioFiscal_RZ"), {QString(), QString(), QStringLiteral(" ")},
          [&](EpsonLibrary& l) { return l.EPSON_RelatorioFiscal_RZ(relogio.left(8), relogio.mid(8, 6), modo, resposta); });
  e.fecha();
}

void ReducaoZEpson(TFVendaRiziza& v, const TelaRelatorio&) {
  Epson e(v);
  if (!e.verificaPorta()) vd::abortSilently();
  reducaoZEpson(e, 32);
}

// The clock changes with a Z reduction, after the operator's yes; always through the library.
void HorarioVeraoEpson(TFVendaRiziza& v, bool verao) {
  vd::inputGate().unblock();
  if (!::funcoes::PerguntaSimNao(QStringLiteral("Venda Balcão"),
                                 (verao ? QStringLiteral("Para mudar para o horário de verão")
                                        : QStringLiteral("Para sair do horário de verão")) +
                                     QStringLiteral(" será necessário imprimir uma Redução Z\r"
                                                    "e não será mais possível fazer vendas na impressora. Deseja "
                                                    "continuar?")))
    vd::abortSilently();
  vd::inputGate().block();
  Epson e(v, false);
  if (!e.verificaPorta()) vd::abortSilently();
  reducaoZEpson(e, verao ? 'E' : 'S');
}

}  // namespace

const ModeloECF kEpson{"EPSON",
                       ImprimeItemEpson,
                       ImprimeFinalEpson,
                       CancelaItemEpson,
                       CancelaCupomEpson,
                       AbreGavetaEpson,
                       CupomAbertoEpson,
                       CCFEpson,
                       emuladorEpson,
                       UltimoCooEpson,
                       RelatorioGerencialEpson,
                       DocumentosEpson,
                       LeituraXEpson,
                       ReducaoZEpson,
                       HorarioVeraoEpson,
                       CancelaUltimoCupomEpson};

}  // namespace riziza::ecf
