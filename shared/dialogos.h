#pragma once
// The suite's notices and dialogs. All of them go through the dialog host of platform/ui.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/ui/dialogs.h"

class QWidget;
class QLineEdit;

namespace funcoes {

inline const QString kTituloSistema = QStringLiteral("VENDRINO - Sistemas Comerciais");
inline const QString kTituloVendaBalcao = QStringLiteral("VENDRINO - Venda Balcão");

// Card brand and authorisation code of an NFC-e card payment.
struct TTrCartaoNFce {
  QString Autorizacao;
  QString Bandeira;
};

enum class Alinhamento { Esquerda, Direita, Centro };

// The code the notice asks for at a moment: minutes and seconds, "0509" at 14:05:09.
QString CodigoDaHora(const QTime& hora);

void MensagemSistema(const QString& texto);
void MensagemSistemaLista(const QStringList& linhas, Alinhamento alinhamento = Alinhamento::Esquerda);
void MensagemRiziza(const QString& texto, const QString& tipo);
// A Yes/No question titled `titulo` with the icon of `tipo` (the question mark by default); No is the
// button Enter presses when `naoPreSelecionado`. True for Yes.
bool PerguntaSimNao(const QString& titulo, const QString& texto, vd::MsgDlgType tipo = vd::MsgDlgType::Confirmation,
                    bool naoPreSelecionado = false);
// The input box: a caption, a label, an edit (object name "Valor") starting at `padrao`, OK and Cancel.
// The text typed, or empty when cancelled.
QString CaixaEntrada(const QString& titulo, const QString& rotulo, const QString& padrao = {});
// The same box telling a cancel (nullopt) from an empty text confirmed.
std::optional<QString> PerguntaEntrada(const QString& titulo, const QString& rotulo, const QString& padrao = {});
int CaixaDialogo(const QString& texto, vd::MsgDlgType tipo, const vd::MsgDlgButtons& botoes, int contextoAjuda,
                 int resultadoPadrao, bool traduz = true);
bool DialogoEntrada(const QString& titulo, const QString& rotuloValor, TTrCartaoNFce& registro,
                    const QStringList& opcoes, const QString& rotuloOpcao, const QString& mascara, int tamanhoMaximo);
void PedeTextoLimitado(const QString& titulo, const QString& rotuloValor, const QString& rotuloOpcao,
                       const QString& mascara, const TTrCartaoNFce& inicial, int tamanhoMaximo,
                       const QStringList& opcoes, TTrCartaoNFce& registro);
// The wait window; the caller keeps it until its work is done.
std::unique_ptr<QWidget> MostraAguarde();
void MostraTextoNaDica(QWidget* controle);
bool ValidaEmail(const QString& endereco);
// Refuses an edit holding an invalid address: message, focus on it, silent abort.
void ValidaEmailCampo(QLineEdit* edit);

}  // namespace funcoes
