#pragma once
// Installing and removing the service named by the variable "ServiceName", for
// the script commands installservice and uninstallservice. Every outcome is one
// console line.
void InstallService();
void UninstallService();
