// The mini-keyboard map of the sale form, read from "MINITECLADO.TXT".
#include <QFile>
#include <stdexcept>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

void TFVendaRiziza::CarregaMiniTeclado() {
  if (!estacao().MiniTeclado) return;
  QFile f(vd::programFile(QStringLiteral("MINITECLADO.TXT")));
  if (!f.exists()) {
    vd::inputGate().unblock();
    const bool configurar = ::funcoes::PerguntaSimNao(
        QStringLiteral("VENDRINO - Venda Balcão"),
        QStringLiteral(
            "Arquivo de Configuração MINITECLADO.TXT não encontrado.\rDeseja Configurar o Miniteclado Agora?"),
        vd::MsgDlgType::Information);
    if (configurar) {
      telas.abre(QStringLiteral("TFConfigMiniTeclado"));
      if (!f.exists()) return;
    } else {
      vd::messageBox(QStringLiteral("Modo MiniTeclado Desativado!"), QStringLiteral("VENDRINO - Venda Balcão"),
                     vd::BoxIcon::Warning);
      estacao().MiniTeclado = false;
      vd::abortSilently();
    }
  }
  // A map that is there but cannot be read is an error for the caller, not a keyboard without keys.
  if (!f.open(QIODevice::ReadOnly)) {
    throw std::runtime_error(
        (QStringLiteral("Erro de leitura do arquivo MINITECLADO.TXT: ") + f.errorString()).toStdString());
  }
  MiniKeyboardMap& m = mini;
  struct Rotulo {
    const char* texto;
    QString* campo;
    int tamanho;  // characters taken after the label
    bool apara;
  };
  const Rotulo rotulos[] = {
      {"Leitura X=", &m.TeclaLeituraX, 1, false},
      {"SubTotal=", &m.TeclaSubTotal, 1, false},
      {"Seta Esquerda=", &m.TeclaSetaEsquerda, 1, false},
      {"Seta Direita=", &m.TeclaSetaDireita, 1, false},
      {"Cancela Item=", &m.TeclaCancelaItem, 1, false},
      {"Abre Venda=", &m.TeclaAbreVenda, 1, false},
      {"Consulta Item=", &m.TeclaConsultaItem, 1, false},
      {"Seleciona Cliente=", &m.TeclaSelecionaCliente, 1, false},
      {"Seleciona Produto=", &m.TeclaSelecionaProduto, 1, false},
      {"Virgula=", &m.TeclaVirgula, 1, false},
      {"Apaga Caracter=", &m.TeclaApagaCaracter, 1, false},
      {"Abre Gaveta=", &m.TeclaAbreGaveta, 1, false},
      {"Multiplica Item=", &m.TeclaMultiplicaItem, 1, false},
      {"Desconto Item=", &m.TeclaDescontoItem, 1, false},
      {"Troca Vendedor=", &m.TeclaTrocaVendedor, 1, false},
      {"Imprime Cheque=", &m.TeclaImprimeCheque, 1, false},
      {"Operações=", &m.TeclaOperacoes, 1, false},
      {"Sair do Sistema=", &m.TeclaSairSistema, 1, false},
      {"Tecla Produto1=", &m.TeclaProduto1, 1, false},
      {"Tecla Produto2=", &m.TeclaProduto2, 1, false},
      {"Tecla Produto3=", &m.TeclaProduto3, 1, false},
      {"Tecla Produto4=", &m.TeclaProduto4, 1, false},
      {"Produto1=", &m.MiniProduto1, 13, false},
      {"Produto2=", &m.MiniProduto2, 13, false},
      {"Produto3=", &m.MiniProduto3, 13, false},
      {"Produto4=", &m.MiniProduto4, 13, false},
      {"Cobrança1=", &m.MiniCobranca1, 15, false},
      {"Cobrança2=", &m.MiniCobranca2, 15, false},
      {"Cobrança3=", &m.MiniCobranca3, 15, false},
      {"Cobrança4=", &m.MiniCobranca4, 15, false},
      {"Tecla Cobrança1=", &m.TeclaCobranca1, 2, true},
      {"Tecla Cobrança2=", &m.TeclaCobranca2, 2, true},
      {"Tecla Cobrança3=", &m.TeclaCobranca3, 2, true},
      {"Tecla Cobrança4=", &m.TeclaCobranca4, 2, true},
  };
  bool* abreCliente[] = {&m.AbreCliente1, &m.AbreCliente2, &m.AbreCliente3, &m.AbreCliente4};
  for (QString line : vd::cp1252::decode(f.readAll()).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    bool feito = false;
    for (const Rotulo& r : rotulos) {
      const QString rot = QString::fromUtf8(r.texto);
      if (line.startsWith(rot)) {
        const QString v = line.mid(rot.size(), r.tamanho);
        *r.campo = r.apara ? v.trimmed() : v;
        feito = true;
        break;
      }
    }
    if (feito) continue;
    for (int i = 0; i < 4; ++i) {
      const QString rot = QStringLiteral("AbreCliente%1=").arg(i + 1);
      if (line.startsWith(rot)) *abreCliente[i] = line.mid(rot.size(), 1) == u"1";
    }
    if (line.startsWith(QLatin1String("AbreCaixa="))) m.TeclaAbreCaixa = line.mid(10, 2).trimmed().left(1);
  }
}

}  // namespace riziza
