// Test-only driver of one exchange face through the importers' shared calls.
#include "QORTestFaceDriver.h"

#include "QORDXM2Edge.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Face.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QORExchangeErr.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangePCurve.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORMMMError.h"
#include "QORPCurve.h"
#include "QORPartImportedCurve.h"
#include "QORPartImportedPCurve.h"
#include "QORPartImportedSurface.h"
#include "QORPartInterface.h"
#include "QORSurLimits.h"

#include <memory>

namespace paxdrel_import_test {

namespace {

// Returns 0 when the element does not answer the property interface. Run reads 0 as "no
// identifier" and then skips the lookup of an existing M2 edge.
unsigned int IdOf(const QORBaseUnknown_var& element) {
  int id = 0;
  if (QORIExchangeProperty_var property = QORIExchangeProperty_var(element))
    property->GetId(&id);
  return static_cast<unsigned int>(id);
}

} // namespace

// Builds the M2 face from the support inwards: surface, face, loops, then the edges of each edge
// use, and transfers the whole at the end. Each edge use takes either the p-curve road or the 3D
// road. The counters, errors and importers add up over several calls on one driver, so a test that
// wants the figures of one face needs a new driver.
QORBody_var QORTestFaceDriver::Run(QORIExchangeFace_var face, int& unsuccessful) {
  // Set before the first early return, so that each exit ahead of the transfer reports -1 with a
  // null body.
  unsuccessful = -1;
  QORDXM2Engine* m2 = _engine ? _engine->GetDXM2Engine() : nullptr;
  if (!face || !m2)
    return QORBody_var();

  // The support's importer and its M2 surface.
  QORIExchangeSurface_var surface = face->GetSurface();
  IID surfaceType{};
  if (!surface || FAILED(surface->GetSurfaceType(&surfaceType)))
    return QORBody_var();
  QORIExchangeElement_var supportHandle = _engine->CreateOutputElement(surfaceType);
  auto* support = dynamic_cast<QORPartImportedSurface*>(supportHandle.GetImpl());
  if (!support)
    return QORBody_var();
  // support is a plain pointer into this handle's object and is used until the last edge use, so
  // the handle is stored beyond this call.
  _importers.push_back(supportHandle);
  QORBaseUnknown_var surfaceInput(surface);
  QORMMMObject* m2Surface = support->CreateM2Y7(surfaceInput, _engine);
  if (!m2Surface)
    return QORBody_var();

  auto* m2Face = new QORDXM2Face(face.Ptr(), m2, IdOf(QORBaseUnknown_var(face)));
  m2Face->SetSurface(m2Surface, face->IsParamReversed() ? -1 : 1);

  // The enumerated list belongs to this function and is freed by the unique_ptr. A null list gives
  // a face without loops, not an early return.
  std::unique_ptr<QORListValQORIExchangeLoop_var> loops(face->EnumLoops());
  for (int l = 1; loops && l <= loops->Size(); ++l) {
    QORIExchangeLoop_var loop = (*loops)[l];
    auto* m2Loop = new QORDXM2Loop(loop.Ptr(), m2, m2Face, 0);
    m2Face->AddLoop(m2Loop);
    std::unique_ptr<QORListValQORIExchangeEdgeUse_var> uses(loop->EnumEdgesUses());
    // A loop of one edge closes on itself, as a full circle does. Both roads then ask their
    // importer to split the curve, and the 3D road also passes another edge kind.
    const bool oneEdge = uses && uses->Size() == 1;
    for (int u = 1; uses && u <= uses->Size(); ++u) {
      QORIExchangeEdgeUse_var use = (*uses)[u];
      QORIExchangeEdge_var edge = use->GetEdge();
      const short sense = use->GetOrientation() ? -1 : 1;
      const unsigned int edgeId = IdOf(QORBaseUnknown_var(edge));
      QORIExchangePCurve_var pcurve = use->GetPCurve();

      if (support->CanUse2D() && pcurve) {
        ++_pcurveUses;
        // Two uses of one exchange edge, as on a seam, must meet in one M2 edge, so the identifier
        // is looked up first. An edge with identifier 0 is not looked up and gets an M2 edge of
        // its own.
        auto* m2Edge = dynamic_cast<QORMMMEdge*>(edgeId ? m2->Find(edgeId) : nullptr);
        if (!m2Edge)
          m2Edge = new QORDXM2Edge(m2, edgeId);
        IID pcurveType{};
        pcurve->GetPCurveType(&pcurveType);
        QORIExchangeElement_var handle = _engine->CreateOutputElement(pcurveType);
        auto* importer = dynamic_cast<QORPartImportedPCurve*>(handle.GetImpl());
        QORListValQORBaseUnknown_var* list = nullptr;
        unsigned char answer = 0;
        if (importer) {
          _importers.push_back(handle);
          importer->SetSurfaceSupport(support);
          // The support and the split request are state of the importer, so both have to be set
          // before CreateListOfPCurves reads them.
          if (oneEdge)
            importer->SplitIfClosed();
          QORSurLimits box;
          QORBaseUnknown_var pcurveInput(pcurve);
          answer = importer->CreateListOfPCurves(_engine, pcurveInput, list, box);
        }
        // A missing importer also ends in the fallback, since list is then still null. A list
        // alone is not enough: the answer must be 1.
        if (list && answer == 1) {
          QORListPtrQORPCurve pieces;
          for (int i = 1; i <= list->Size(); ++i)
            if (auto* piece = dynamic_cast<QORPCurve*>((*list)[i].Ptr()))
              pieces.Append(piece);
          // Counts pieces, not uses: a p-curve split in two adds 2 here but only 1 to _pcurveUses.
          _pieces += pieces.Size();
          // The edge use's p-curve says nothing of its sense on the edge (as an edge without its
          // own p-curve list gives it): the engine finds it.
          m2Edge->AddPCurve(new QORDXM2PCurve(&pieces, m2, 0), 0);
        } else {
          ++_fallBacks;
          QORCurve* curve =
              QORPartImportedPCurve::ConvertExchPCurveToCurve(pcurve, _engine, GetExchangeErr());
          m2Edge->Set3DCurve(curve, sense);
        }
        // Comes after both branches because a list may exist even when its answer led to the
        // fallback.
        QORPartImportedElement::RemoveList(list);
        m2Loop->AddEdge(m2Edge, sense);
        continue;
      }

      // The 3D road: one M2 edge per curve of the edge, in loop order.
      ++_curveUses;
      QORIExchangeCurve_var curve = edge ? edge->GetCurve() : QORIExchangeCurve_var();
      IID curveType{};
      if (!curve || FAILED(curve->GetCurveType(&curveType)))
        continue;
      QORIExchangeElement_var handle = _engine->CreateOutputElement(curveType);
      auto* importer = dynamic_cast<QORPartImportedCurve*>(handle.GetImpl());
      if (!importer)
        continue;
      _importers.push_back(handle);
      importer->SetEdgeOfFace(oneEdge ? QORPartImportedCurve::kSingleEdgeOfLoop
                                      : QORPartImportedCurve::kEdgeOfLoop);
      if (oneEdge)
        importer->SplitIfClosed();
      QORBaseUnknown_var curveInput(curve);
      QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(curveInput, _engine);
      const int count = list ? list->Size() : 0;
      for (int k = 0; k < count; ++k) {
        // Walks the one-based list backwards for a reversed use, so that the edges follow each
        // other along the loop. With three curves, sense 1 takes 1, 2, 3 and sense -1 takes 3, 2,
        // 1.
        const int i = sense == 1 ? k + 1 : count - k;
        auto* m2Edge = dynamic_cast<QORMMMEdge*>(k == 0 && edgeId ? m2->Find(edgeId) : nullptr);
        if (!m2Edge) {
          m2Edge = new QORDXM2Edge(m2, k == 0 ? edgeId : 0);
          m2Edge->Set3DCurve(dynamic_cast<QORCurve*>((*list)[i].Ptr()), 1);
        }
        m2Loop->AddEdge(m2Edge, sense);
      }
      QORPartImportedElement::RemoveList(list);
    }
  }

  QORBody_var body(m2->Transfer(m2Face));
  QORListPtr<QORMMMObject> objects;
  QORListPtr<QORMMMError> errors;
  QORListPtr<QORGeometry> geometries;
  // Replaces the -1 even if the transfer returned a null body, so a caller can tell a failed
  // transfer from one that was not reached.
  unsuccessful = m2->GetUnsuccessfullObjects(objects, errors, geometries);
  for (int i = 1; i <= errors.Size(); ++i) {
    // The text is copied out before the error object is deleted. The list holds bare pointers, and
    // this loop is what frees the errors.
    _errors.push_back(errors[i]->GetMsgId().Std());
    delete errors[i];
  }
  return body;
}

} // namespace paxdrel_import_test
