// What became of one entity of a translated file, as the ledger counts it.
#pragma once

/// The fate of one file entity. The translator sets the first four; the import sets the rest for
/// the elements it was handed.
enum class QORHostOutcome {
  PartOf,        ///< mapped, and converted as a part of the element that uses it
  Skipped,       ///< no place in the exchange model (annotation, presentation): counted, not mapped
  Unsupported,   ///< a kind the translator cannot map
  Invalid,       ///< its data are unusable (bad counts, references, numbers); the rest goes on
  Handed,        ///< handed to the module; the import has not answered yet
  Created,       ///< handed, and the module's importer created it
  Failed,        ///< handed, and the importer recorded a failure status
  NoImporter,    ///< handed, and the module has no importer for its kind yet
  NotDone,       ///< handed, an importer exists, and the import stopped before it answered
  ThroughMembers ///< handed, a group or instance: imported through its members, no status of its
                 ///< own
};
